# Forms of the date-time, grand-total, Z-counter and system-parameter tables,
# and the file-allocation listing.
target_sources(models_sharp750_forms PRIVATE
  EcrPrgSharp750DateTimeFm.h EcrPrgSharp750DateTimeFm.cpp
  EcrPrgSharp750GTFm.h EcrPrgSharp750GTFm.cpp
  EcrPrgSharp750SrvFm.h EcrPrgSharp750SrvFm.cpp
  EcrPrgSharp750FileAllocQr.h EcrPrgSharp750FileAllocQr.cpp
)
