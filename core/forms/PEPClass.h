#pragma once
#include "core/forms/NewPEP.h"

namespace ecr {

// Runs the keyboard layout editor over a model's key list and function list.
// Both lists and their objects stay the caller's; on return every entry of the
// key list holds the edited layout (its texts untouched).
class TPEP {
public:
    static void Execute(bool twoFields, unsigned cols, unsigned rows, unsigned cols2, unsigned rows2,
                        double width, double height, double gapH, double gapV, double margin,
                        bool centimetres, TFunctionList& functions, TKeyList& keys, bool columnOrder,
                        bool landscape, QWidget* owner = nullptr);
    static void Execute(const TPepParams& params, TFunctionList& functions, TKeyList& keys,
                        QWidget* owner = nullptr);
};

} // namespace ecr
