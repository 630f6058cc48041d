#pragma once
// Enumerations whose cases carry a text value: exact, case-sensitive matching
// of a text to a case, and the case's text.

#include <QString>

#include <array>
#include <optional>
#include <utility>

template <typename E, std::size_t N>
struct TextEnumTable
{
    std::array<std::pair<E, const char16_t *>, N> cases;

    std::optional<E> fromText(QStringView text) const
    {
        for (const auto &[value, name] : cases) {
            if (text == QStringView(name))
                return value;
        }
        return std::nullopt;
    }

    QString text(E value) const
    {
        for (const auto &[v, name] : cases) {
            if (v == value)
                return QString::fromUtf16(name);
        }
        return {};
    }
};
