/*
 * Shows fixed facts about the program above two status lines that follow the clock. The
 * constructor lays everything out but leaves the status lines empty; loadShown gives them their
 * colours and refreshStatus their text. Each refresh returns the wait until the next change, so
 * the caller can time the next call from it.
 */
#include "versionpage.h"

#include "clockicon.h"
#include "facetext.h"
#include "htlabel.h"
#include "pagecontrols.h"
#include "ravix_version.h"
#include "storedcolour.h"
#include "tickschedule.h"

#include <QLabel>

namespace ravix {

namespace {

QString buildTools()
{
#if defined(__clang__)
    // Clang defines __GNUC__ too, so it is tested first; in the other order a Clang build would be
    // named GCC.
    const QString compiler = QStringLiteral("Clang ") + QLatin1StringView(__clang_version__).trimmed();
#elif defined(__GNUC__)
    const QString compiler = QStringLiteral("GCC ") + QLatin1StringView(__VERSION__);
#else
    const QString compiler = QStringLiteral("C++");
#endif
    return QStringLiteral("Built with Qt ") + QLatin1StringView(QT_VERSION_STR) + QStringLiteral(" and ") +
           compiler;
}

void setIfChanged(QLabel *label, const QString &text)
{
    // Refreshes can come once a frame, so a label whose text is unchanged is left alone.
    if (label->text() != text)
        label->setText(text);
}

} // namespace

VersionPage::VersionPage(const SettingsPageContext &context, QWidget *parent)
    : SettingsPage(context, QStringLiteral("TabSheet6"), parent)
{
    auto *image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(24, 24, 32, 32);
    image1->setPixmap(clockIcon().pixmap(32, 32));
    image1->setAccessibleName(QStringLiteral("ポラベルのアイコン"));

    QLabel *title = makeStaticText(this, "StaticText1", QStringLiteral("ポラベル Ver 1.99 For Windows95/98"),
                                   QRect(72, 28, 290, 24), true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    makeLabel(this, "Label1", QStringLiteral("Copyright (C) morvane"), QPoint(84, 76));
    makeLabel(this, "Label22", buildTools(), QPoint(84, 100));
    makeLabel(this, "Label5", QStringLiteral("1998-2026"), QPoint(84, 124));
    QLabel *support = makeLabel(this, "Label23", QStringLiteral("サポートURL： "), QPoint(40, 176));
    auto *link = new THTLabel(context.services.links(), context.services.processes(), this);
    link->setObjectName(QStringLiteral("HTLabel1"));
    link->setText(QString::fromUtf8(kSupportUrl));
    // right() is the last pixel inside the label: with a width of 90 from x 40 it is 129, and the
    // link starts at 130.
    link->move(support->geometry().right() + 1, 176);
    link->resize(link->sizeHint());

    m_timeOfDay = makeStaticText(this, "RunTime2", QString(), QRect(36, 272, 321, 19), true);
    m_uptime = makeStaticText(this, "RunTime", QString(), QRect(36, 320, 321, 19), true);
    // A label does not paint its background by itself; without this the Window colour set in
    // loadShown would not show.
    for (QLabel *status : {m_timeOfDay, m_uptime})
        status->setAutoFillBackground(true);
}

void VersionPage::loadShown(const ClockSettings &live)
{
    // The status lines show the clock's committed colours, set here only.
    for (QLabel *status : {m_timeOfDay, m_uptime}) {
        QPalette palette = status->palette();
        palette.setColor(QPalette::Window, fromStoredColour(live.backgroundColour));
        palette.setColor(QPalette::WindowText, fromStoredColour(live.textColour));
        status->setPalette(palette);
    }
}

std::optional<int> VersionPage::refreshStatus(const QDateTime &now, qint64 uptimeMs)
{
    const ClockSettings &live = context().state.settings;
    setIfChanged(m_uptime, uptimeStatusText(uptimeMs));
    setIfChanged(m_timeOfDay, timeStatusText(live, now.time()));
    // Uses the same time and uptime as the texts above, so the wait fits what is shown.
    return msUntilStatusChange(live, now.time(), uptimeMs);
}

} // namespace ravix
