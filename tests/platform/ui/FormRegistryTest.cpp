/*
 * Checks a registry that builds forms by class name: how a missing name fails, how context and
 * owner reach the factory, what a modal run answers, and whether a form outlives its handle. Tests
 * register a factory on the shared registry instance, then ask for a handle with Create or for an
 * answer with ShowModal. That instance outlives a single test, so the fixture takes the test names
 * off it again.
 */
#include "platform/ui/FormRegistry.h"
#include "platform/ui/FormClass.h"

#include "platform/base/Messages.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

struct MachineContext : FormContext {
    std::string machineId;
    int answer = mrOk;
};
struct OtherContext : FormContext {};

// A modal form that records its context and finishes with the answer it was given.
class TfmTestMaint : public QDialog {
public:
    TfmTestMaint(QWidget* owner, FormContext* context) : QDialog(owner) {
        setObjectName("TfmTestMaint");
        MachineContext& c = ContextAs<MachineContext>(context);
        setWindowTitle(QString::fromStdString(c.machineId));
        // The zero timer fires once an event loop runs, so the form is already modal when it
        // closes itself. Passing this as the timer's context drops the call if the form is deleted
        // first, and answer is copied so the callback does not read the context later.
        QTimer::singleShot(0, this, [this, answer = c.answer] {
            if (answer == mrCancel)
                reject();
            else
                done(answer);
        });
    }
};

class FormRegistryTest : public ::testing::Test {
protected:
    // Runs after each test whether or not it registered both names, so Unregister has to accept a
    // name that is not there. A test that registers another name must add it here.
    void TearDown() override {
        FormRegistry::Instance().Unregister("TfmTestMaint");
        FormRegistry::Instance().Unregister("TFake");
    }
};

TEST_F(FormRegistryTest, UnknownClassRaisesClassNotFound) {
    try {
        FormRegistry::Instance().Create("TfmNowhere");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Class TfmNowhere not found");
    }
    EXPECT_THROW(FormRegistry::Instance().ShowModal("TfmNowhere"), EClassNotFound);
}

TEST_F(FormRegistryTest, NamesAreExact) {
    RegisterFormClass<TfmTestMaint>("TfmTestMaint");
    EXPECT_TRUE(FormRegistry::Instance().IsRegistered("TfmTestMaint"));
    EXPECT_FALSE(FormRegistry::Instance().IsRegistered("TFMTESTMAINT"));
}

TEST_F(FormRegistryTest, LogicSideFactoryGetsOwnerAndContext) {
    // What a logic test can do without Widgets: register a fake handle.
    struct FakeHandle : FormHandle {
        int result;
        explicit FakeHandle(int r) : result(r) {}
        int ShowModal() override { return result; }
        void Show() override {}
        void Close() override {}
        QObject* Object() const override { return nullptr; }
    };
    QObject owner;
    QObject* seenOwner = nullptr;
    // The factory holds the test's locals by reference, so it must not be called after the test
    // body ends; TearDown just removes it.
    FormRegistry::Instance().Register("TFake", [&](QObject* o, FormContext* c) {
        seenOwner = o;
        return std::make_unique<FakeHandle>(ContextAs<MachineContext>(c).answer);
    });
    MachineContext ctx;
    // mrYes differs from the default mrOk, so the answer below shows that this context arrived.
    ctx.answer = mrYes;
    EXPECT_EQ(FormRegistry::Instance().Create("TFake", &ctx, &owner)->ShowModal(), mrYes);
    EXPECT_EQ(seenOwner, &owner);
    OtherContext other;
    // The factory's ContextAs refuses both a context of another type and a null one, and the
    // exception passes out through Create.
    EXPECT_THROW(FormRegistry::Instance().Create("TFake", &other), EInvalidCast);
    EXPECT_THROW(FormRegistry::Instance().Create("TFake", nullptr), EInvalidCast);
}

TEST_F(FormRegistryTest, ShowModalAnswersTheFormsModalResult) {
    RegisterFormClass<TfmTestMaint>("TfmTestMaint");
    // The form ends mrCancel through reject() and the other three through done(), so both ways of
    // closing a dialog are covered.
    for (int answer : {int(mrOk), int(mrCancel), int(mrYes), int(mrAbort)}) {
        MachineContext ctx;
        ctx.answer = answer;
        EXPECT_EQ(FormRegistry::Instance().ShowModal("TfmTestMaint", &ctx), answer);
    }
}

TEST_F(FormRegistryTest, TopLevelFormsDieWithTheirHandleOwnedFormsWithTheirOwner) {
    RegisterFormClass<TfmTestMaint>("TfmTestMaint");
    MachineContext ctx;
    ctx.machineId = "M1";
    // A QPointer turns null when its object is destroyed, which lets the test ask about the form
    // after its handle has gone.
    QPointer<QObject> topLevel;
    {
        auto handle = FormRegistry::Instance().Create("TfmTestMaint", &ctx);
        topLevel = handle->Object();
        ASSERT_TRUE(topLevel);
        EXPECT_EQ(qobject_cast<QWidget*>(topLevel.data())->windowTitle(), "M1");
    }
    EXPECT_FALSE(topLevel);

    // Created on the heap so that the test picks the moment the owner dies; Qt deletes child
    // widgets with their parent.
    auto* grid = new QWidget;
    QPointer<QObject> detail;
    {
        auto handle = FormRegistry::Instance().Create("TfmTestMaint", &ctx, grid);
        detail = handle->Object();
    }
    EXPECT_TRUE(detail) << "a form with an owner lives on after its handle";
    delete grid;
    EXPECT_FALSE(detail);
}

TEST_F(FormRegistryTest, PlainWidgetFormsRunModalUntilHidden) {
    // A plain QWidget has no done(), so the page leaves its answer in the modalResult property. It
    // must be set before hide(), because hiding ends the modal run.
    struct Page : QWidget {
        Page(QWidget* owner, FormContext*) : QWidget(owner) {
            QTimer::singleShot(0, this, [this] {
                setProperty("modalResult", int(mrOk));
                hide();
            });
        }
    };
    FormRegistry::Instance().Register("TFake", [](QObject* o, FormContext* c) {
        return std::make_unique<WidgetFormHandle>(new Page(nullptr, c));
    });
    EXPECT_EQ(FormRegistry::Instance().ShowModal("TFake"), mrOk);
}

} // namespace
} // namespace ecr::ui
