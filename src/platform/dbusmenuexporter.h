// A menu of the clock as a tray host reads it over D-Bus (com.canonical.dbusmenu), to
// draw it itself: the host asks for the items with their captions, enabled and shown
// states and submenus, and tells which one the user chose, which then runs as if chosen
// in the menu itself. The menu stays the clock's; every change to its items is told to
// the host.
#pragma once

#include "dbusstructure.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QAction;
class QMenu;
class QTimer;

namespace ravix {

// One item with the items under it, (ia{sv}av) on the bus.
struct DBusMenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// One item's properties, (ia{sv}).
struct DBusMenuItem
{
    int id = 0;
    QVariantMap properties;
    static auto fields(auto &item) { return std::tie(item.id, item.properties); }
};
using DBusMenuItemList = QList<DBusMenuItem>;

// Names of properties taken away from one item, (ias).
struct DBusMenuItemKeys
{
    int id = 0;
    QStringList names;
    static auto fields(auto &keys) { return std::tie(keys.id, keys.names); }
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// One of the host's events in a group, (isvu).
struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
    static auto fields(auto &event) { return std::tie(event.id, event.eventId, event.data, event.timestamp); }
};
using DBusMenuEventList = QList<DBusMenuEvent>;

// The item with its children, which travel as variants.
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item);

// The caption as a dbusmenu label: Qt's "&" before an access key becomes "_", and a
// plain "_" is doubled.
QString dbusMenuLabel(const QString &text);

// The exported menu, as an adaptor of the object that is registered at its path.
class DBusMenuExporter final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    // Exports `menu` (none yet when null) through `object`, whose child it becomes.
    DBusMenuExporter(QObject *object, QMenu *menu);

    void setMenu(QMenu *menu);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The bus finds a method by the names of its types as they are spelled here: a list
    // is spelled out, not by its alias.
public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                   ravix::DBusMenuLayoutItem &layout);
    QList<ravix::DBusMenuItem> GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
    QDBusVariant GetProperty(int id, const QString &name);
    void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    QList<int> EventGroup(const QList<ravix::DBusMenuEvent> &events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<ravix::DBusMenuItem> &updatedProps,
                                const QList<ravix::DBusMenuItemKeys> &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idOf(QAction *action);
    QMenu *menuOf(int id) const; // the menu that item `id` opens (0: the whole menu)
    QAction *actionOf(int id) const;
    QVariantMap propertiesOf(QAction *action, const QStringList &names) const;
    DBusMenuLayoutItem layoutOf(int id, QMenu *menu, int depth, const QStringList &names);
    void watch(QMenu *menu);
    void changed();

    QPointer<QMenu> m_menu;
    QHash<QAction *, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    QHash<QAction *, QPointer<QMenu>> m_containers; // the menu each item was last laid out in
    int m_lastId = 0;
    uint m_revision = 1;
    QTimer *m_tell = nullptr;
};

// Makes the menu's types known to the D-Bus marshalling; once is enough, more is harmless.
void registerDBusMenuTypes();

} // namespace ravix

Q_DECLARE_METATYPE(ravix::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(ravix::DBusMenuItem)
Q_DECLARE_METATYPE(ravix::DBusMenuItemKeys)
Q_DECLARE_METATYPE(ravix::DBusMenuEvent)
