# The date-time, inline preset, grand-total, Z-counter and system-parameter tables.
target_sources(models_sharp750 PRIVATE
  EcrPrgSharp750DateTime.h EcrPrgSharp750DateTime.cpp
  EcrPrgSharp750GT.h EcrPrgSharp750GT.cpp
  EcrPrgSharp750SrvDm.h EcrPrgSharp750SrvDm.cpp
)
