// The serial device a user has: "Device Selection" gives COM 3 a pseudo-terminal
// with the register simulator on its far end, the choice is stored beside
// "modems.cfg", and a machine on "Direct to COM3" polls through it end to end.
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/polling/forms/CommAppFixture.h"

#include "core/framework/forms/GetCommPortForm.h"
#include "platform/comm/ComPortConfig.h"
#include "platform/ui/QtText.h"
#include "tests/core/framework/forms/ModalDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

TEST_F(CommAppTest, ComThreeGivenAPseudoTerminalInDeviceSelectionPollsEndToEnd) {
    struct Forget {
        ~Forget() {
            TComPort::SetStoredComDevices({});
            TComPort::ResetComDevices();
        }
    } forget;
    sim::SharpSim sim(1);
    sim.setImage("51", "*", ReportImage());
    const std::string device = sim.slavePath();
    TfmGetCommPort::SetSerialSource([&] {
        return std::vector<TSerialDevice>{
            {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0", "FTDI FT232R USB UART", ""}};
    });

    std::string chosen;
    std::vector<std::string> shown; // COM 3's row after the assignment: text, device, state
    DriveModals({[&](QDialog& d) {
                    auto& dlg = static_cast<TfmDeviceSelection&>(d);
                    ASSERT_EQ(dlg.lvSerial->topLevelItemCount(), 1);
                    EXPECT_EQ(FromQ(dlg.lvSerial->topLevelItem(0)->text(0)),
                              "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
                    EXPECT_EQ(FromQ(dlg.lvSerial->topLevelItem(0)->text(1)),
                              "FTDI FT232R USB UART (/dev/ttyUSB0)");
                    dlg.spnComNumber->setValue(3);
                    dlg.cbDevice->setEditText(ToQ(device));
                    dlg.btnAssign->click();
                    const QTreeWidgetItem* com3 = dlg.lbDevices->currentItem();
                    ASSERT_NE(com3, nullptr);
                    for (int c = 0; c < 3; ++c)
                        shown.push_back(FromQ(com3->text(c)));
                    ui::test::ShowAndShoot(&dlg, "DeviceSelection");
                    ui::test::ExpectTextFits(&dlg, "DeviceSelection");
                    dlg.btnOK->click();
                }},
                [&] {
                    TfmGetCommPort picker;
                    EXPECT_TRUE(picker.Execute(chosen));
                });
    TfmGetCommPort::SetSerialSource({});
    EXPECT_EQ(shown, (std::vector<std::string>{"Direct to COM3", device, ""}));
    EXPECT_EQ(chosen, "Direct to COM3");
    EXPECT_EQ(ReadFileBytes(EngineDir() / "comports.cfg"), "[Ports]\nCOM3=" + device + "\n");

    // The next start reads the choice back; the machine's port opens the simulator's line.
    TComPort::SetStoredComDevices({});
    LoadComPortConfig();
    StoreMachine("REG1", chosen);
    Queue("REG1", chosen);
    History().StartNextEvent(chosen);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/" + std::to_string(kSuccessful) + "/2"});
    EXPECT_EQ(ReportRows(), (std::vector<std::string>{"1:1:1.23", "1:2:0.45", "1:3:1000"}));
    EXPECT_FALSE(sim.commands().empty());
}

} // namespace
} // namespace ecr::test
