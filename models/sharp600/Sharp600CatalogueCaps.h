#pragma once
#include "models/sharp600/Sharp600Catalogue.h"

// Short names of the capability sets and record-size markers the two catalogues' rows are
// written with (send, receive, maintain, not sent with "all"). Included by the catalogues only.
namespace ecr::sharp600caps {

inline constexpr tEcrPrgCapSet SRM{EcrPrgSend, EcrPrgReceive, EcrPrgMaint};
inline constexpr tEcrPrgCapSet SRMN{EcrPrgSend, EcrPrgReceive, EcrPrgMaint, EcrPrgNotSendAll};
inline constexpr tEcrPrgCapSet S{EcrPrgSend};
inline constexpr tEcrPrgCapSet SN{EcrPrgSend, EcrPrgNotSendAll};
inline constexpr tEcrPrgCapSet M{EcrPrgMaint};
inline constexpr int ByLayout = TSharp600PrgSpec::kRecSizeByLayout;
inline constexpr int ByBlock = TSharp600PrgSpec::kMaxRecsByBlock;

} // namespace ecr::sharp600caps
