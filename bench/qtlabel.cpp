// The smallest Qt Widgets program that shows the time of day and changes it each second:
// what the toolkit alone costs, the yardstick for the clock's memory and CPU. With
// --milliseconds it shows the milliseconds too and changes sixty times a second, as a
// milliseconds face does.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool milliseconds = app.arguments().contains(QStringLiteral("--milliseconds"));
    QLabel label;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    const auto tick = [&] {
        const QTime now = QTime::currentTime();
        if (milliseconds) {
            label.setText(now.toString(QStringLiteral("HH:mm:ss:zzz")));
            timer.start(1000 / 60);
            return;
        }
        label.setText(now.toString(QStringLiteral("HH:mm:ss")));
        timer.start(1001 - now.msec());
    };
    QObject::connect(&timer, &QTimer::timeout, tick);
    tick();
    label.show();
    return app.exec();
}
