# The further programming tables of the 600 (servers, tax, texts, grand totals,
# inline preset, departments, Dynamic UPC, presets ...).
target_sources(models_sharp600 PRIVATE
  Sharp600TablesCatalogue.h Sharp600TablesCatalogue.cpp
  EcrPrgSharp600Server.h EcrPrgSharp600Server.cpp
  EcrPrgSharp600Dm.h EcrPrgSharp600Dm.cpp
  EcrPrgSharp600Dept.h EcrPrgSharp600Dept.cpp
  EcrPrgSharp600DynUpc.h EcrPrgSharp600DynUpc.cpp
  EcrPrgSharp600Preset.h EcrPrgSharp600Preset.cpp
  EcrPrgSharp600Keys.h EcrPrgSharp600Keys.cpp
  EcrPrgSharp600Texts.h EcrPrgSharp600Texts.cpp
  EcrPrgSharp600Keyboard.h EcrPrgSharp600Keyboard.cpp
)
