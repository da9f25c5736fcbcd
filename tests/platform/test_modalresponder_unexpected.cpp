/*
 * Checks in a child process that an error box with no queued answer ends the program and prints
 * its texts.
 */
#include "qruvmessagebox.h"
#include "qruvmodalresponder.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

void showUnexpectedError()
{
    // QApplication keeps a reference to argc, so these locals must outlive app.
    int argc = 1;
    char name[] = "test_modalresponder_unexpected";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ModalResponder responder;
    QRUVMessageBox::showError(nullptr, "Cannot open file", "We were unable to open it.", "Opening Transformer");
}

}  // namespace

// An unexpected dialog stops the test program at once, naming the dialog.
TEST(ModalResponderDeathTest, UnexpectedDialogStopsTheProgramWithItsTexts)
{
    // The threadsafe style starts the test binary afresh for the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(showUnexpectedError(),
                 "Unexpected modal error box \"Opening Transformer\"; text: Cannot open file; "
                 "informative text: We were unable to open it\\.");
}
