# Forms of the preset, function-key and keyboard tables.
target_sources(models_sharp750_forms PRIVATE
  EcrPrgSharp750PresetFm.h EcrPrgSharp750PresetFm.cpp
  EcrPrgSharp750FuncKeyFm.h EcrPrgSharp750FuncKeyFm.cpp
  EcrPrgSharp750FunctionKeysFm.h EcrPrgSharp750FunctionKeysFm.cpp
  EcrPrgSharp750KeyboardFm.h EcrPrgSharp750KeyboardFm.cpp
)
