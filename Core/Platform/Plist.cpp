/*
 * Converts property-list bytes to QVariant trees and back, with libplist doing the reading and
 * writing of the format. Reading runs from file to bytes to a libplist tree to QVariant. Binary
 * input passes through BinaryPlistGuard before libplist sees it, while XML is only checked for
 * zero bytes. Writing builds a libplist tree from the QVariant and serialises that. One
 * classification of QVariant types decides both what a value is written as and what it is called.
 */
#include "Platform/Plist.h"

#include "Platform/BinaryPlistGuard.h"

#include <QDateTime>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <limits>
#include <memory>

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the property-list epoch.
constexpr qint64 kMacEpoch = 978307200;

// Frees a whole tree, so only a root may be held this way; children belong to their container.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Nothing when the value nests deeper than the guard allows.
std::optional<QVariant> toVariant(plist_t node, int depth = 0)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant(qint64(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_STRING: {
        // By pointer and length: libplist's copying getter asserts when a string
        // holds U+0000.
        uint64_t len = 0;
        const char *s = plist_get_string_ptr(node, &len);
        return QVariant(s ? QString::fromUtf8(s, qsizetype(len)) : QString());
    }
    case PLIST_KEY: {
        char *s = nullptr;
        // Unlike the string and data getters used here, this one hands out an allocated copy,
        // which has to be freed.
        plist_get_key_val(node, &s);
        QString text = QString::fromUtf8(s ? s : "");
        free(s);
        return QVariant(text);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // The node counts from 2001, QDateTime from 1970. With sec 0 and usec 500000 this gives
        // 978307200500 ms. Widening sec first keeps the sum from overflowing 32 bits.
        const qint64 ms = (qint64(sec) + kMacEpoch) * 1000 + usec / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char *d = plist_get_data_ptr(node, &len);
        return QVariant(d ? QByteArray(d, qsizetype(len)) : QByteArray());
    }
    case PLIST_ARRAY: {
        // The root is at depth 0, so containers at depths 0 to 511 are read and one at 512 is
        // refused, though a plain value there still passes. XML input has no other depth check in
        // this code.
        if (depth >= BinaryPlistGuard::kMaxDepth)
            return std::nullopt;
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) {
            auto item = toVariant(plist_array_get_item(node, i), depth + 1);
            // One refused descendant refuses the whole tree; a shortened list is never returned.
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        if (depth >= BinaryPlistGuard::kMaxDepth)
            return std::nullopt;
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null key marks the end of the dictionary.
            if (!key)
                break;
            const QString name = QString::fromUtf8(key);
            // The key is the caller's copy, while the value still belongs to the tree. Freeing the
            // key before descending leaves only the iterator to release on the early return.
            free(key);
            auto item = toVariant(value, depth + 1);
            if (!item) {
                free(it);
                return std::nullopt;
            }
            // QVariantMap sorts by key, so the order in the file is lost, and a repeated key keeps
            // its last value.
            map.insert(name, std::move(*item));
        }
        free(it);
        return QVariant(map);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        // Becomes a plain integer, so writing the result back yields an integer node, not a UID.
        return QVariant(qint64(v));
    }
    // An invalid QVariant inside the optional: the node counts as read, unlike nullopt, which
    // fails the parse.
    default:
        return QVariant();
    }
}

// The property-list type a QVariant is written as.
enum class Kind { Boolean, Integer, Real, Date, Data, Array, Dictionary, String };

// Types not listed, an invalid QVariant among them, fall to String.
Kind kindOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QDateTime:
        return Kind::Date;
    case QMetaType::QByteArray:
        return Kind::Data;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::Array;
    case QMetaType::QVariantMap:
        return Kind::Dictionary;
    default:
        return Kind::String;
    }
}

// The caller owns the returned node until it is added to a container, which then frees it with
// itself.
plist_t fromVariant(const QVariant &v)
{
    switch (kindOf(v)) {
    case Kind::Boolean:
        return plist_new_bool(v.toBool());
    case Kind::Integer:
        return plist_new_uint(uint64_t(v.toLongLong()));
    case Kind::Real:
        return plist_new_real(v.toDouble());
    case Kind::Date: {
        const qint64 ms = v.toDateTime().toMSecsSinceEpoch() - kMacEpoch * 1000;
        qint64 sec = ms / 1000;
        qint64 rem = ms % 1000;
        // Division truncates toward zero, so dates before 2001 need the remainder made positive.
        // For ms = -1, sec 0 and rem -1 become sec -1 and rem 999, written as 999000 microseconds.
        if (rem < 0) {
            rem += 1000;
            --sec;
        }
        return plist_new_date(int32_t(sec), int32_t(rem * 1000));
    }
    case Kind::Data: {
        const QByteArray b = v.toByteArray();
        return plist_new_data(b.constData(), uint64_t(b.size()));
    }
    case Kind::Array: {
        plist_t arr = plist_new_array();
        for (const QVariant &item : v.toList())
            plist_array_append_item(arr, fromVariant(item));
        return arr;
    }
    case Kind::Dictionary: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    case Kind::String:
        break;
    }
    return plist_new_string(v.toString().toUtf8().constData());
}

} // namespace

namespace Plist {

std::optional<QVariant> parse(const QByteArray &bytes)
{
    // libplist takes 32-bit lengths; a larger size would be cut short by the casts below.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    if (bytes.startsWith("bplist")) {
        const std::optional<QByteArray> safe = BinaryPlistGuard::sanitized(bytes);
        if (!safe)
            return std::nullopt;
        plist_from_bin(safe->constData(), uint32_t(safe->size()), &root);
    } else {
        // XML never holds U+0000; libplist's reader would keep it inside a text.
        if (bytes.contains('\0'))
            return std::nullopt;
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    }
    // The readers' failure shows as a root left null.
    if (!root)
        return std::nullopt;
    // Owned before converting, so the tree is freed whether toVariant succeeds or refuses. The
    // result holds copies and outlives it.
    PlistPtr owner(root);
    return toVariant(root);
}

std::optional<QVariant> readFile(const QString &path, RegularFile::Status *status)
{
    const RegularFile::Contents file = RegularFile::read(path, kFileLimit);
    // Set before the failure check, so a caller can tell an unreadable file from one whose content
    // parse() refused.
    if (status)
        *status = file.status;
    if (!file)
        return std::nullopt;
    return parse(file.bytes);
}

QByteArray toXml(const QVariant &value)
{
    PlistPtr node(fromVariant(value));
    char *xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node.get(), &xml, &len);
    // Copies libplist's buffer, which is then freed; a null buffer gives an empty array.
    QByteArray out(xml ? xml : "", qsizetype(len));
    free(xml);
    return out;
}

QByteArray toBinary(const QVariant &value)
{
    PlistPtr node(fromVariant(value));
    char *bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(node.get(), &bin, &len);
    QByteArray out(bin ? bin : "", qsizetype(len));
    free(bin);
    return out;
}

bool writeFile(const QString &path, const QVariant &value)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A failed write is remembered by QSaveFile and makes commit() return false. Until commit()
    // succeeds, the file at the path keeps its old content.
    f.write(toXml(value));
    return f.commit();
}

QString typeName(const QVariant &v)
{
    switch (kindOf(v)) {
    case Kind::Boolean:
        return QStringLiteral("boolean");
    case Kind::Integer:
        return QStringLiteral("integer");
    case Kind::Real:
        return QStringLiteral("float");
    case Kind::Date:
        return QStringLiteral("date");
    case Kind::Data:
        return QStringLiteral("data");
    case Kind::Array:
        return QStringLiteral("array");
    case Kind::Dictionary:
        return QStringLiteral("dictionary");
    case Kind::String:
        break;
    }
    return QStringLiteral("string");
}

} // namespace Plist
