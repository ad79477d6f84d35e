# Forms of the preset and function-key tables.
target_sources(models_sharp750_forms PRIVATE
  EcrPrgSharp750PresetFm.h EcrPrgSharp750PresetFm.cpp
  EcrPrgSharp750FuncKeyFm.h EcrPrgSharp750FuncKeyFm.cpp
  EcrPrgSharp750FunctionKeysFm.h EcrPrgSharp750FunctionKeysFm.cpp
)
