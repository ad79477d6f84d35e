/*
 * Defines the table of dated sale lists: one row a list under its number, with its name, begin and
 * end date and the items in one binary field.
 */
#include "models/sharp600/EcrPrgSharp600DynUpc.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <cmath>

namespace ecr {

TTableDef tEcrPrgSharp600DynUPCSale::TableDefinition() const {
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary}},
            {PrimaryIndex(1)}};
}

} // namespace ecr
