// main() of the window and end-to-end tests: one QApplication for the whole run.
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
