#pragma once
// The bottom row of the installer's own pages.
class QPushButton;
class QVBoxLayout;

namespace ecr::install {
class TInstallPage;
}

namespace ecr::setup {

// Adds to the page's layout a horizontal rule, then at the right "< Previous"
// (BackBtn), "Next >" (ProceedBtn, the default) and "Cancel" (CancelBtn). The
// buttons are left unconnected.
void AddPageButtons(install::TInstallPage& page, QVBoxLayout& layout, QPushButton*& back,
                    QPushButton*& proceed, QPushButton*& cancel);
// Once the page is shown: "< Previous" only where a page comes before, the focus on "Next >".
void ShowPageButtons(install::TInstallPage& page, QPushButton* back, QPushButton* proceed);

} // namespace ecr::setup
