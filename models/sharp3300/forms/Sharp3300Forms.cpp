/*
 * Makes the 3300's forms, listings and printouts available under the names they are looked up by.
 * RegisterSharp3300Forms is the single entry point: it first runs the registrations of the model,
 * the 750 and the shared Sharp forms, then those of the 3300's departments and PLUs, and then adds
 * the remaining classes one by one. Where the 3300 needs little or nothing of its own, a 750 class
 * is registered under a 3300 name, either directly or through a small subclass defined here.
 */
#include "models/sharp3300/forms/Sharp3300Forms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/sharp/forms/SharpForms.h"
#include "models/sharp3300/EcrSharp3300.h"
#include "models/sharp3300/forms/EcrPrgSharp3300FuncKeysFm.h"
#include "models/sharp3300/forms/EcrPrgSharp3300KeyboardFm.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUSaleFm.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PluGrd.h"
#include "models/sharp3300/forms/EcrPrgSharp3300SrvFm.h"
#include "models/sharp3300/forms/Sharp3300DeptsForms.h"
#include "models/sharp3300/forms/Sharp3300Listings.h"
#include "models/sharp3300/forms/Sharp3300ListsForms.h"
#include "models/sharp3300/forms/Sharp3300Printouts.h"
#include "models/sharp3300/forms/Sharp3300ReportOptForms.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750PluForms.h"
#include "models/sharp750/forms/Sharp750PluListsListings.h"

namespace ecr {

namespace {

// The 750's recipe form under the 3300's name, with the 3300's caption.
class TFrmEcrPrgSharp3300RecipeTbl : public TFrmEcrPrgSharp750RecipeTbl {
public:
    // The class has no Q_OBJECT, so it can have no signals or slots of its own and cannot be the
    // target of a qobject_cast. Code outside this file can reach it only by its registered name.
    explicit TFrmEcrPrgSharp3300RecipeTbl(QWidget* owner = nullptr) : TFrmEcrPrgSharp750RecipeTbl(owner) {
        setObjectName("FrmEcrPrgSharp3300RecipeTbl");
        setWindowTitle("Recipe Table");
    }
};

// The 750's condiment listing on landscape pages.
class TfrmEcrPrgSharp3300CondTblQr : public TfrmEcrPrgSharp750CondTblQr {
public:
    // The base constructor has already run when the page is turned, so this setting is the one
    // that stays.
    TfrmEcrPrgSharp3300CondTblQr() { QuickRep.Page.Orientation = TQrOrientation::poLandscape; }
};

} // namespace

void RegisterSharp3300Forms() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so a registration that leads back here returns at once instead of
    // starting over.
    done = true;
    RegisterSharp3300();
    RegisterSharp750Forms();
    RegisterSharpForms(); // the Sharp file-allocation listing
    RegisterSharp3300DeptForms();
    RegisterSharp3300PluForms();

    // The text is the lookup key and is independent of the C++ name: renaming a class does not
    // change it, and code that asks for a form by name relies on it.
    RegisterMntFormClass<TFrmEcrPrgSharp3300CondTbl>("TFrmEcrPrgSharp3300CondTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp3300RecipeTbl>("TFrmEcrPrgSharp3300RecipeTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp3300Employee>("TFrmEcrPrgSharp3300Employee");
    RegisterMntFormClass<TFrmEcrPrgSharp3300Glu>("TFrmEcrPrgSharp3300Glu");
    RegisterMntFormClass<TfrmEcrPrgSharp3300KeySize>("TfrmEcrPrgSharp3300KeySize");
    RegisterMntFormClass<TFrmEcrPrgSharp3300Combo>("TFrmEcrPrgSharp3300Combo");
    RegisterMntFormClass<TFrmEcrPrgSharp3300DirectKey>("TFrmEcrPrgSharp3300DirectKey");
    RegisterMntFormClass<TFrmEcrPrgSharp3300PluMenuFm>("TFrmEcrPrgSharp3300PluMenuFm");
    RegisterMntFormClass<TfrmEcrPrgSharp3300Preset>("TfrmEcrPrgSharp3300Preset");
    RegisterMntFormClass<TfrmEcrPrgSharp3300PLUSale>("TfrmEcrPrgSharp3300PLUSale");
    RegisterMntFormClass<TfrmEcrPrgSharp3300FuncKeys>("TfrmEcrPrgSharp3300FuncKeys");
    RegisterMntFormClass<TFrmEcrPrgSharp3300Srv>("TFrmEcrPrgSharp3300Srv");
    RegisterMntFormClass<TfrmEcrPrgSharp3300Keyboard>("TfrmEcrPrgSharp3300Keyboard");

    // Here and for the recipe listing a 750 class goes in unchanged under a 3300 name, so a change
    // to that 750 listing shows on the 3300 as well. The condiment listing uses the landscape
    // subclass above.
    RegisterGrdQrClass<TfrmEcrPrgSharp750AutoKeyQr>("TfrmEcrPrgSharp3300AutoKeyQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300CondTblQr>("TfrmEcrPrgSharp3300CondTblQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750RecipeQr>("TfrmEcrPrgSharp3300RecipeQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300EmployeeQr>("TfrmEcrPrgSharp3300EmployeeQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300GluCodeQr>("TfrmEcrPrgSharp3300GluCodeQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp3300AttributeTblQr>("TFrmEcrPrgSharp3300AttributeTblQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp3300ComboMealTblQr>("TFrmEcrPrgSharp3300ComboMealTblQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp3300DirectKeyQr>("TfrmEcrPrgSharp3300DirectKeyQr");

    RegisterSharp3300ReportOptForms();
    RegisterSharp3300Printouts();
}

} // namespace ecr
