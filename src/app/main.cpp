// Entry point of the editor. Until the editor component exists this starts nothing but a
// console application that reports what it was built with.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "K9RX V3 editor: the editor windows are not built yet.\n";
    return 0;
}
