// Writes the pictures of the editor windows for a person to look at; K9RX_SHOT_PART=<index>/<count>
// writes one part of them.
#include "WindowShots.h"

#include <QApplication>
#include <QTextStream>

#include "ConsoleLook.h"
#include "MemAPIWidgetSide.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MemAPIWidgetSide::install();
    ConsoleLook::applyToApplication(); // the program's look, as it starts
    QTextStream out(stdout);
    out << "platform " << QGuiApplication::platformName() << '\n';
    int failures = 0;
    for (const K9WindowShots::Shot& shot : K9WindowShots::takeAll(K9WindowShots::partFromEnvironment())) {
        if (shot.path.isEmpty())
            out << "not written: " << shot.name << " (" << shot.note << ")\n";
        else
            out << shot.path << '\n';
        failures += shot.path.isEmpty() ? 1 : 0;
    }
    return failures == 0 ? 0 : 1;
}
