// The start-up floor of the toolkit: a main window with one label, the least
// a Qt Widgets program shows. Its application object is the platform's,
// which adds no work at start-up, so that it reports its first complete frame
// through the same benchmark switch (VARN_BENCH_REPORT) as the programs.
// Built a second time maximised, as the board guide's window is, to show
// what a screen-sized window costs by itself.
#include "StartupReport.h"
#include "TApplication.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    TApplication::PreferX11();
    TApplication app(argc, argv);
    app.SetStartupMarks(StartupReport::createIfAsked(&app));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setCentralWidget(new QLabel(QStringLiteral("USB-VARN-16"), &window));
#ifdef VARN_FLOOR_MAXIMIZED
    window.showMaximized();
#else
    window.show();
#endif
    return app.exec();
}
