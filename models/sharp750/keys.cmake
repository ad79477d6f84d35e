# The preset, function-key and keyboard tables.
target_sources(models_sharp750 PRIVATE
  EcrPrgSharp750Preset.h EcrPrgSharp750Preset.cpp
  EcrPrgSharp750FuncKeysDm.h EcrPrgSharp750FuncKeysDm.cpp
  EcrPrgSharp750Keyboard.h EcrPrgSharp750Keyboard.cpp
)
