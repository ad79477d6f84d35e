#include "platform/ui/FormPrint.h"
#include "platform/print/QrRender.h"
#include "platform/ui/testing/Shots.h"

#include "tests/support/TempEnv.h"

#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

namespace ecr::ui {
namespace {

std::unique_ptr<QWidget> SampleForm() {
    auto form = std::make_unique<QWidget>();
    form->setObjectName("TfmMachineMaint");
    form->setWindowTitle("Machine Maintenance");
    // The layout is installed on the form, so the label becomes the form's child and is deleted
    // with it.
    auto* layout = new QVBoxLayout(form.get());
    layout->addWidget(new QLabel("Machine ID"));
    form->resize(335, 219);
    return form;
}

int PageCount(const std::string& pdf) {
    // Counts page objects but not the page tree: the lookahead rejects "/Type /Pages", so a
    // one-page file gives 1. Latin-1 maps every byte to one character, which lets binary data pass
    // through unharmed.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf.data(), qsizetype(pdf.size()))); it.hasNext();
         it.next())
        ++n;
    return n;
}

class FormPrintTest : public ecr::test::TempEnvTest {};

TEST_F(FormPrintTest, FormImagePrintsToOnePdfPage) {
    auto form = SampleForm();
    form->show();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto file = root / "form.pdf";
    printer.setOutputFileName(QString::fromStdString(file.string()));
    PrintFormImage(form.get(), printer);
    // The printer still exists here, so PrintFormImage must have finished painting for the file to
    // be complete.
    const std::string pdf = ecr::test::ReadFileBytes(file);
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_NE(pdf.find("/Image"), std::string::npos) << "the form's image is on the page";
}

// A computer without printers: "Print" of a form comes to the print dialog, which
// offers a PDF file, instead of an error about the default printer.
class NoPrinters : public TQrPrintService {
public:
    bool HasPrinters() override { return false; }
    bool UseDefaultPrinter(QPrinter&) override { return false; }
    // Plays the user in the print dialog. The output file is set even when confirm is false, so a
    // missing file then shows that nothing was printed.
    bool SetUpPrinter(QPrinter& printer, QWidget*) override {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        return confirm;
    }
    int dialogs = 0;
    bool confirm = true;
    std::filesystem::path file;
};

TEST_F(FormPrintTest, WithoutAPrinterTheFormPrintOffersThePrintDialog) {
    NoPrinters service;
    service.file = root / "form.pdf";
    TQrPrintService* previous = TQrPrintService::Install(&service);
    auto form = SampleForm();
    form->show();
    service.confirm = false;
    PrintFormImage(form.get());
    EXPECT_EQ(service.dialogs, 1);
    EXPECT_FALSE(std::filesystem::exists(service.file));
    service.confirm = true;
    PrintFormImage(form.get());
    EXPECT_EQ(service.dialogs, 2);
    EXPECT_EQ(PageCount(ecr::test::ReadFileBytes(service.file)), 1);
    // The service is a local object, so the previous one must be back before it goes out of scope.
    TQrPrintService::Install(previous);
}

TEST_F(FormPrintTest, ShotsAreWrittenOnlyWhenAFolderIsNamed) {
    auto form = SampleForm();
    // The variable may be set in the environment the tests run in, so it is cleared first. Without
    // it the form is still shown, but the returned path is empty.
    unsetenv("ECRPOLL_SHOTS");
    EXPECT_TRUE(test::ShowAndShoot(form.get(), "TfmMachineMaint").empty());
    EXPECT_TRUE(form->isVisible());

    const auto shots = root / "shots";
    // The folder does not exist yet; ShowAndShoot has to create it.
    setenv("ECRPOLL_SHOTS", shots.c_str(), 1);
    const auto file = test::ShowAndShoot(form.get(), "TfmMachineMaint");
    unsetenv("ECRPOLL_SHOTS");
    EXPECT_EQ(file, shots / "TfmMachineMaint.png");
    // These eight bytes are the PNG signature, so the content is checked and not just the file
    // name.
    EXPECT_EQ(ecr::test::ReadFileBytes(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

} // namespace
} // namespace ecr::ui
