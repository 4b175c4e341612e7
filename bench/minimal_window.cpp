#include <QApplication>
#include <QLabel>

// The natural limit for the launcher's start: a Qt window with one line of text, open until
// it is ended. Like the launcher's window it takes its size from its text, so it pays for the
// fonts as the launcher does. With the argument `unmeasured` it is given a size instead, and
// nothing measures the text before the window is mapped.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Der Lastor"));
    if (argc > 1 && qstrcmp(argv[1], "unmeasured") == 0) {
        window.resize(450, 520);
    } else {
        window.setMinimumSize(450, 520);
        window.adjustSize();
    }
    window.show();
    return QApplication::exec();
}
