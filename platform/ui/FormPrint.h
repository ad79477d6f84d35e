#pragma once
#include "platform/base/Exception.h"

class QPrinter;
class QWidget;

namespace ecr::ui {

// Raised when there is no printer to print on, or printing cannot start.
ECR_DECLARE_EXCEPTION(EPrinter, Exception);

// Prints the form's image on one page of `printer`, scaled to fit the page
// (keeping its proportions) and centred at the top.
void PrintFormImage(QWidget* form, QPrinter& printer);
// Prints the form's image on the default printer.
void PrintFormImage(QWidget* form);

} // namespace ecr::ui
