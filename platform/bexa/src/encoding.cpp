/*
 * Maps encoding names and type numbers onto each other through one constant table, and finds out
 * which concrete encoding the process uses. Names are normalised before they are compared with the
 * table. Type numbers pass through evaluatedType first, so the process type is already concrete
 * when its Python or iconv name is looked up.
 */
#include "bexa/ex/encoding.h"

#include "bexa/ex/exception.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>

namespace bexa::ex {
namespace {

struct EncodingInfo {
    int type;
    char const* pythonName;
    char const* iconvName;
    // Accepted spellings, compared after normalising (lower case, without
    // "-", "_", " " and ".").
    std::array<char const*, 6> aliases;
};

// Lookups take the first match, so a type or spelling belongs in one row only. The process and
// dynamic types have no row and are handled before the lookup. Utf16 gives iconv an explicit byte
// order, because plain "UTF-16" brings byte order marks into play.
constexpr EncodingInfo kEncodings[] = {
    {Encoding::Utf8, "utf-8", "UTF-8", {"utf8", "utf", "u8", "cp65001"}},
    {Encoding::Latin1, "latin-1", "ISO-8859-1", {"latin1", "iso88591", "l1", "8859", "cp819", "iso885911987"}},
    {Encoding::Utf16, "utf-16", std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE",
     {"utf16"}},
    {Encoding::Ascii, "ascii", "ASCII", {"ascii", "usascii", "ansix341968", "646", "us"}},
    {Encoding::Cp1252, "cp1252", "CP1252", {"cp1252", "windows1252"}},
    {Encoding::Latin9, "iso8859-15", "ISO-8859-15", {"iso885915", "latin9", "l9"}},
    {Encoding::Utf16Le, "utf-16-le", "UTF-16LE", {"utf16le"}},
    {Encoding::Utf16Be, "utf-16-be", "UTF-16BE", {"utf16be"}},
    {Encoding::Cp1251, "cp1251", "CP1251", {"cp1251", "windows1251"}},
    {Encoding::Cp1250, "cp1250", "CP1250", {"cp1250", "windows1250"}},
    {Encoding::ShiftJis, "shift_jis", "SHIFT_JIS", {"shiftjis", "sjis", "csshiftjis"}},
    {Encoding::EucJp, "euc_jp", "EUC-JP", {"eucjp"}},
    {Encoding::Gbk, "gbk", "GBK", {"gbk", "cp936"}},
    {Encoding::Big5, "big5", "BIG5", {"big5"}},
    {Encoding::Koi8R, "koi8-r", "KOI8-R", {"koi8r"}},
    {Encoding::Latin2, "iso8859-2", "ISO-8859-2", {"iso88592", "latin2", "l2"}},
    {Encoding::BinaryType, "binary", "", {"binary"}},
    {Encoding::RUVParsableTextType, "ruv-parsable-text", "", {"ruvparsabletext"}},
};

// "ISO_8859-1" and "iso 8859-1" both become "iso88591".
std::string normalised(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ' || c == '.')
            continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

EncodingInfo const* findByName(std::string_view name)
{
    std::string const key = normalised(name);
    for (auto const& info : kEncodings) {
        if (normalised(info.pythonName) == key)
            return &info;
        // Rows with fewer than six aliases leave null slots, which must not reach the comparison.
        for (char const* alias : info.aliases)
            if (alias && key == alias)
                return &info;
    }
    return nullptr;
}

EncodingInfo const* findByType(int type)
{
    for (auto const& info : kEncodings)
        if (info.type == type)
            return &info;
    return nullptr;
}

// The codeset of the locale the environment asks for, read without changing
// the process's locale. The C/POSIX locale (plain ASCII) counts as UTF-8, as
// it does for Python.
int resolveProcessType()
{
    // The empty name takes the locale from the environment variables; a locale that cannot be
    // loaded ends as UTF-8.
    locale_t const loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc)
        return Encoding::Utf8;
    // Copied before freelocale, since the returned text may belong to the locale object.
    std::string const codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    EncodingInfo const* info = findByName(codeset);
    // glibc reports "ANSI_X3.4-1968" for the C locale; normalised to "ansix341968" it finds the
    // Ascii row and so answers UTF-8.
    if (!info || info->type == Encoding::Ascii || info->type == Encoding::BinaryType
        || info->type == Encoding::RUVParsableTextType)
        return Encoding::Utf8;
    return info->type;
}

} // namespace

Encoding::Encoding(std::string_view name)
{
    std::string const key = normalised(name);
    if (key == "process" || key == "system") {
        type_ = ProcessType;
        return;
    }
    EncodingInfo const* info = findByName(name);
    if (!info)
        throw Exception("unknown_encoding", "Unknown encoding '" + std::string(name) + "'");
    type_ = info->type;
}

int Encoding::evaluatedType() const
{
    if (type_ != ProcessType)
        return type_;
    // Resolved once, on first use; later changes to the environment have no effect.
    static int const resolved = resolveProcessType();
    return resolved;
}

std::string Encoding::getName() const
{
    int const t = evaluatedType();
    if (t == DynamicType)
        return "dynamic";
    EncodingInfo const* info = findByType(t);
    return info ? info->pythonName : "utf-8";
}

std::string Encoding::iconvName() const
{
    int const t = evaluatedType();
    // Answered ahead of the table, whose row for this type has an empty iconv name.
    if (t == RUVParsableTextType)
        return "UTF-8";
    EncodingInfo const* info = findByType(t);
    return info ? info->iconvName : "";
}

} // namespace bexa::ex
