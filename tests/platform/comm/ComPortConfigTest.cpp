// The operator's device for each "Direct to COM n": stored beside "modems.cfg",
// loaded back, overridden by the environment for tests, offered by the device
// choices, and a device the user may not open said in words.
#include "platform/comm/ComPortConfig.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DeviceList.h"
#include "platform/comm/ModemConfig.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ecr {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

class ComPortConfigTest : public test::TempEnvTest {
protected:
    void TearDown() override {
        ::unsetenv("ECRPOLL_COM3");
        TComPort::SetStoredComDevices({});
        TComPort::ResetComDevices();
        TempEnvTest::TearDown();
    }
};

TEST_F(ComPortConfigTest, AChosenDeviceIsStoredBesideTheModemsAndOutlivesTheRun) {
    test::TestPty pty;
    SaveComPortDevice(3, pty.slavePath());
    EXPECT_EQ(ComPortConfigPath(), ModemConfigPath().parent_path() / "comports.cfg");
    EXPECT_EQ(ReadFileBytes(ComPortConfigPath()), "[Ports]\nCOM3=" + pty.slavePath() + "\n");
    EXPECT_EQ(TComPort::ComDevice(3), pty.slavePath()); // at once

    // The next run reads it back; a port opened as COM 3 opens that device.
    TComPort::SetStoredComDevices({});
    EXPECT_EQ(TComPort::ComDevice(3), "/dev/ttyS2");
    LoadComPortConfig();
    TComPort port;
    port.setComNumber(3);
    port.Open();
    port.PutString("x");
    EXPECT_EQ(pty.ReadCount(1), "x");
    port.Close();

    // The environment variable still overrides the stored choice (tests).
    ::setenv("ECRPOLL_COM3", "/dev/ttyACM7", 1);
    EXPECT_EQ(TComPort::ComDevice(3), "/dev/ttyACM7");
    ::unsetenv("ECRPOLL_COM3");

    // No device: back to the port's own.
    SaveComPortDevice(3, "");
    EXPECT_EQ(TComPort::ComDevice(3), "/dev/ttyS2");
    EXPECT_EQ(ReadFileBytes(ComPortConfigPath()), "[Ports]\n");
}

TEST_F(ComPortConfigTest, TheFileKeepsOnlyPortsAndPathsThatCanBeUsed) {
    const std::string text = "[Ports]\nCOM2=/dev/ttyUSB0\nCOM0=/dev/x\nCOMx=/dev/y\nLPT1=/dev/lp0\n"
                             "COM12=/dev/serial/by-id/usb-FTDI_FT232R-if00-port0\n[Other]\nCOM5=/dev/z\n";
    const std::map<int, std::string> expected{{2, "/dev/ttyUSB0"},
                                              {12, "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"}};
    EXPECT_EQ(ParseComPortConfig(text), expected);
    EXPECT_EQ(ParseComPortConfig(ComPortConfigText(expected)), expected);
    EXPECT_THROW(SaveComPortDevice(0, "/dev/ttyUSB0"), EModemConfigError);
    EXPECT_THROW(SaveComPortDevice(4, "/dev/tty\nCOM5=/dev/evil"), EModemConfigError);
    EXPECT_FALSE(std::filesystem::exists(ComPortConfigPath())); // nothing written
}

TEST_F(ComPortConfigTest, TheDeviceChoicesShowWhatEachPortOpens) {
    test::TestPty pty;
    SaveComPortDevice(3, pty.slavePath());
    SaveComPortDevice(7, (root / "gone").string());
    const std::vector<TDeviceChoice> choices = DeviceChoices();
    const TDeviceChoice* com3 = nullptr;
    const TDeviceChoice* com7 = nullptr;
    for (const TDeviceChoice& c : choices) {
        if (c.text == "Direct to COM3")
            com3 = &c;
        if (c.text == "Direct to COM7")
            com7 = &c;
    }
    ASSERT_NE(com3, nullptr);
    EXPECT_TRUE(com3->direct);
    EXPECT_EQ(com3->device, pty.slavePath());
    EXPECT_EQ(com3->problem, "");
    ASSERT_NE(com7, nullptr);
    EXPECT_EQ(com7->problem, "The device " + (root / "gone").string() + " is not present.");
}

TEST_F(ComPortConfigTest, APermissionRefusalNamesTheDeviceAndTheGroupToJoin) {
    // A device owned by root's group: the group a user joins for serial lines.
    WriteFileBytes(root / "ttyUSB0", "");
    const std::string text = TComPort::PermissionText((root / "ttyUSB0").string());
    EXPECT_NE(text.find((root / "ttyUSB0").string()), std::string::npos) << text;
    EXPECT_NE(text.find("\"dialout\""), std::string::npos) << text;
    EXPECT_NE(text.find("usermod -aG dialout"), std::string::npos) << text;
    // Opening a device that is not there says so, naming it.
    TComPort port;
    port.setDeviceName((root / "ttyUSB9").string());
    try {
        port.Open();
        FAIL() << "opened a missing device";
    } catch (const EOpenFailed& e) {
        EXPECT_NE(std::string(e.what()).find((root / "ttyUSB9").string()), std::string::npos);
    }
}

} // namespace
} // namespace ecr
