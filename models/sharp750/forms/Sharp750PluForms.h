#pragma once
// The recipe table's record form and listing.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "platform/ui/DBControls.h"

#include <QTabWidget>

#include <array>

namespace ecr {

// One recipe: its table number above a two-page notebook of ten ingredients
// and quantities a page.
class TFrmEcrPrgSharp750RecipeTbl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    static constexpr int kIngredients = 20;

    explicit TFrmEcrPrgSharp750RecipeTbl(QWidget* owner = nullptr);

    ui::TDBEdit* edtTableNumber;
    QTabWidget* nbIngredients;
    std::array<ui::TDBEdit*, kIngredients> edtIngredient{};
    std::array<ui::TDBEdit*, kIngredients> edtQuantity{};
};

// The recipes on landscape pages: a band a recipe with its number, the twenty
// ingredients and the twenty quantities, each in columns of 1-8, 9-16, 17-20.
// The quantities print as stored (already in the table's units).
class TfrmEcrPrgSharp750RecipeQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750RecipeQr(QObject* owner = nullptr);
    TQrBand *PageHeaderBand1, *ColumnHeaderBand1, *DetailBand1;
};

} // namespace ecr
