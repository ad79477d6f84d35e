#pragma once
// The environment of the framework's tests: a data alias on the test's data
// folder, the built table-definition library, the test register family, and
// forms that logic opens by name replaced by scripted stand-ins.
#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

namespace ecr::test {

class FrameworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestModels();
    }
    void TearDown() override {
        for (const std::string& name : registeredForms)
            ui::FormRegistry::Instance().Unregister(name);
        EngineTest::TearDown();
    }

    std::filesystem::path ProgDir() const { return dataDir / "Program Data"; }

    // A form of the registry that is no widget: ShowModal runs `show` with the
    // context and the window title the caller set, and answers its result.
    using ShowFn = std::function<int(ui::FormContext*, const std::string& title)>;
    void RegisterFakeForm(const std::string& name, ShowFn show) {
        registeredForms.push_back(name);
        ui::FormRegistry::Instance().Register(name, [show](QObject*, ui::FormContext* context) {
            return std::make_unique<FakeForm>(show, context);
        });
    }

private:
    class FakeForm : public ui::FormHandle {
    public:
        FakeForm(ShowFn show, ui::FormContext* context) : show_(std::move(show)), context_(context) {}
        int ShowModal() override {
            return show_(context_, object_.property("windowTitle").toString().toStdString());
        }
        void Show() override { ShowModal(); }
        void Close() override {}
        QObject* Object() const override { return const_cast<QObject*>(&object_); }

    private:
        ShowFn show_;
        ui::FormContext* context_;
        QObject object_;
    };
    std::vector<std::string> registeredForms;
};

} // namespace ecr::test
