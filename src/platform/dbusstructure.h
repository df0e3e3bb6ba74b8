// A structure on the D-Bus, written and read in one way. A struct that travels as one lists
// its fields in their order on the bus with a static fields(value), which ties them for
// writing and reading alike; these operators put them in a D-Bus structure and take them
// out of one, for the struct alone and for lists of it.
#pragma once

#include <QDBusArgument>
#include <tuple>

namespace ravix {

template<typename T>
concept DBusStructure = requires(T &value, const T &constValue)
{
    T::fields(value);
    T::fields(constValue);
};

template<DBusStructure T> QDBusArgument &operator<<(QDBusArgument &argument, const T &value)
{
    argument.beginStructure();
    std::apply([&argument](const auto &...field) { (argument << ... << field); }, T::fields(value));
    argument.endStructure();
    return argument;
}

template<DBusStructure T> const QDBusArgument &operator>>(const QDBusArgument &argument, T &value)
{
    argument.beginStructure();
    std::apply([&argument](auto &...field) { (argument >> ... >> field); }, T::fields(value));
    argument.endStructure();
    return argument;
}

} // namespace ravix
