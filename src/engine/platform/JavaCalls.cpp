/*
 * Keeps a table of native functions under class path, method name and signature text, and runs
 * them once argument and result types have been checked. Registration parses the signature a
 * single time and stores it beside the function, so a call only compares variant indices with
 * ready-made kinds. Typed and untyped calls both end in call(), which logs what does not fit and
 * answers with an empty value. The table is one static map without a lock.
 */
#include "engine/platform/JavaCalls.h"

#include "engine/base/Log.h"

#include <map>
#include <memory>
#include <tuple>

namespace engine {
namespace {

// The types the bridge carries, numbered like the JavaValue alternatives.
enum class Kind { Void = 0, Bool = 1, Int = 2, Float = 3, String = 4 };

struct Signature {
    std::vector<Kind> parameters;
    Kind result = Kind::Void;
};

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Void:
        return "nothing";
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::String:
        return "text";
    }
    return "?";
}

// Reads one type at text[pos], moving pos past it.
bool readKind(std::string_view text, std::size_t& pos, bool allowVoid, Kind& kind) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (pos >= text.size()) {
        return false;
    }
    switch (text[pos]) {
    case 'V':
        kind = Kind::Void;
        ++pos;
        return allowVoid;
    case 'Z':
        kind = Kind::Bool;
        ++pos;
        return true;
    case 'I':
        kind = Kind::Int;
        ++pos;
        return true;
    case 'F':
        kind = Kind::Float;
        ++pos;
        return true;
    default:
        // compare() cuts the range to what is left of the text, so a shortened class name is
        // unequal rather than read past the end.
        if (text.compare(pos, kString.size(), kString) == 0) {
            kind = Kind::String;
            pos += kString.size();
            return true;
        }
        return false;
    }
}

// Walks the text once: in "(IZ)V" the loop reads Int and Bool and stops at ')', then Void is read
// and pos reaches 5, the size. "(I)VI" fails because a character is left over. On failure out may
// hold the kinds read so far, so the return value has to be looked at first.
bool parseSignature(std::string_view text, Signature& out) {
    out = Signature{};
    std::size_t pos = 0;
    if (text.empty() || text[pos++] != '(') {
        return false;
    }
    while (pos < text.size() && text[pos] != ')') {
        Kind kind{};
        if (!readKind(text, pos, false, kind)) {
            return false;
        }
        out.parameters.push_back(kind);
    }
    if (pos >= text.size()) {
        return false;
    }
    ++pos; // ')'
    return readKind(text, pos, true, out.result) && pos == text.size();
}

// The literal's type picks the variant alternative, so the value's index() equals the kind passed
// in.
JavaValue emptyValue(Kind kind) {
    switch (kind) {
    case Kind::Void:
        return {};
    case Kind::Bool:
        return false;
    case Kind::Int:
        return 0;
    case Kind::Float:
        return 0.0f;
    case Kind::String:
        return std::string();
    }
    return {};
}

// Used when a call finds no entry; an unreadable signature yields the void value, which take()
// turns into its own type's default.
JavaValue emptyValueFor(std::string_view signature) {
    Signature parsed;
    return parseSignature(signature, parsed) ? emptyValue(parsed.result) : JavaValue();
}

// The function sits behind a shared pointer so that a running call can hold on to it without
// copying the std::function.
struct Entry {
    Signature signature;
    std::shared_ptr<const JavaCalls::Method> function;
};

using Key = std::tuple<std::string, std::string, std::string>;
// A call looks its method up by views of the caller's names, without copying them.
using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;

// std::less<> is what lets find() compare the stored strings with a KeyView; with the default
// comparator a lookup would have to build a Key.
std::map<Key, Entry, std::less<>>& registry() {
    static std::map<Key, Entry, std::less<>> methods;
    return methods;
}

} // namespace

bool JavaCalls::registerStatic(const std::string& classPath, const std::string& method,
                               const std::string& signature, Method function) {
    Signature parsed;
    if (!parseSignature(signature, parsed)) {
        Log::error("Java bridge: cannot register %s.%s %s: unsupported signature", classPath.c_str(),
                   method.c_str(), signature.c_str());
        return false;
    }
    if (!function) {
        Log::error("Java bridge: cannot register %s.%s %s: no function", classPath.c_str(), method.c_str(),
                   signature.c_str());
        return false;
    }
    // The signature is part of the key, so "(I)V" and "(F)V" of one method live side by side,
    // while the same three names replace the earlier entry.
    registry().insert_or_assign(Key{classPath, method, signature},
                                Entry{std::move(parsed), std::make_shared<const Method>(std::move(function))});
    return true;
}

void JavaCalls::unregisterStatic(const std::string& classPath, const std::string& method,
                                 const std::string& signature) {
    registry().erase(Key{classPath, method, signature});
}

bool JavaCalls::hasStatic(const std::string& classPath, const std::string& method,
                          const std::string& signature) {
    return registry().count(Key{classPath, method, signature}) != 0;
}

void JavaCalls::clear() {
    registry().clear();
}

JavaValue JavaCalls::callStatic(std::string_view classPath, std::string_view method, std::string_view signature,
                                const JavaArgs& args) {
    return call(classPath, method, signature, Result::Any, args);
}

namespace {
// "class.method signature", for the log lines of calls that cannot be made.
std::string callName(std::string_view classPath, std::string_view method, std::string_view signature) {
    std::string name;
    name.reserve(classPath.size() + method.size() + signature.size() + 2);
    name.append(classPath).append(".").append(method).append(" ").append(signature);
    return name;
}
} // namespace

JavaValue JavaCalls::call(std::string_view classPath, std::string_view method, std::string_view signature,
                          Result expected, const JavaArgs& args) {
    const auto it = registry().find(KeyView{classPath, method, signature});
    if (it == registry().end()) {
        Log::warning("Java bridge: no method %s", callName(classPath, method, signature).c_str());
        return emptyValueFor(signature);
    }
    const Signature& wanted = it->second.signature;
    // Built before the method runs, since wanted points into an entry that the method may remove.
    const JavaValue empty = emptyValue(wanted.result);
    // Result and Kind share their numbers, so the casts compare like with like; Any is -1 and
    // skips the test.
    if (expected != Result::Any && static_cast<int>(expected) != static_cast<int>(wanted.result)) {
        Log::error("Java bridge: %s returns %s, but the caller wants %s",
                   callName(classPath, method, signature).c_str(), kindName(wanted.result),
                   kindName(static_cast<Kind>(expected)));
        return emptyValue(static_cast<Kind>(expected));
    }
    if (args.size() != wanted.parameters.size()) {
        Log::error("Java bridge: %s takes %zu arguments, got %zu", callName(classPath, method, signature).c_str(),
                   wanted.parameters.size(), args.size());
        return empty;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // No conversion takes place: an int (index 2) for the parameter of "(F)V" (index 3) is
        // refused. An empty JavaValue has index 0 and matches no parameter, since parseSignature
        // refuses V there.
        const auto given = static_cast<Kind>(args[i].index());
        if (given != wanted.parameters[i]) {
            Log::error("Java bridge: %s: argument %zu is %s, the signature wants %s",
                       callName(classPath, method, signature).c_str(), i + 1, kindName(given),
                       kindName(wanted.parameters[i]));
            return empty;
        }
    }
    // Kept alive by its own reference: the method may register or unregister methods while it runs.
    const Kind resultKind = wanted.result;
    const std::shared_ptr<const Method> function = it->second.function;
    // From here on neither it nor wanted may be used, only the copies taken above.
    JavaValue result = (*function)(args);
    const auto got = static_cast<Kind>(result.index());
    if (got == resultKind) {
        return result;
    }
    if (resultKind == Kind::String && got == Kind::Void) {
        return empty; // Java's null text
    }
    // A void method that answers with a value is not reported; the value is dropped.
    if (resultKind != Kind::Void) {
        Log::error("Java bridge: %s answered %s instead of %s", callName(classPath, method, signature).c_str(),
                   kindName(got), kindName(resultKind));
    }
    return empty;
}

} // namespace engine
