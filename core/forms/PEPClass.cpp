/*
 * Runs the layout editor modally on the caller's lists: the overload with separate values packs
 * them into a TPepParams for the other one, which keeps the editor on the stack and writes the
 * layout back once its event loop ends.
 */
#include "core/forms/PEPClass.h"

namespace ecr {

void TPEP::Execute(bool twoFields, unsigned cols, unsigned rows, unsigned cols2, unsigned rows2, double width,
                   double height, double gapH, double gapV, double margin, bool centimetres,
                   TFunctionList& functions, TKeyList& keys, bool columnOrder, bool landscape,
                   QWidget* owner) {
    // TitleLength has no counterpart among the arguments and stays an empty std::function.
    TPepParams p;
    p.TwoFields = twoFields;
    p.Cols = static_cast<int>(cols);
    p.Rows = static_cast<int>(rows);
    p.Cols2 = static_cast<int>(cols2);
    p.Rows2 = static_cast<int>(rows2);
    p.Width = width;
    p.Height = height;
    p.GapH = gapH;
    p.GapV = gapV;
    p.Margin = margin;
    p.Centimetres = centimetres;
    p.ColumnOrder = columnOrder;
    p.Landscape = landscape;
    Execute(p, functions, keys, owner);
}

void TPEP::Execute(const TPepParams& params, TFunctionList& functions, TKeyList& keys, QWidget* owner) {
    TKeyboard editor(params, functions, keys, owner);
    editor.exec();
    editor.WriteBack();
}

} // namespace ecr
