/*
 * Decodes hex-coded report text through the programming tables' character codes,
 * TTextCodes::Program.
 */
#include "models/sharp3300/EcrRptSharp3300.h"

#include "core/framework/sharp/SharpCodecs.h"

namespace ecr {

std::string tEcrRptSharp3300::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    return HexStrToText(buf, off, len, TTextCodes::Program);
}

} // namespace ecr
