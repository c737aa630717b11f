#pragma once
// Calls into the app's Java side, the way native code reaches static Java methods: by class path
// ("com/zanfir/security/ZFSecurity"), method name and JNI signature
// ("(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"). On the desktop nothing is Java:
// the host registers native stand-ins here under the same three names, and callers cannot tell.
//
// The bridge carries bool (Z), int (I), float (F) and text (Ljava/lang/String;) arguments and
// results, and void (V) results. A call that cannot be made (no such method, arguments that do
// not fit the signature, a result of another type) logs one line naming class, method and
// signature, and yields false, 0, 0.0f or "". Argument values never reach the log: they may be
// keys. A text result of "nothing" (Java's null) reads as "" without a complaint.
//
//     std::string plain = JavaCalls::callStaticString("com/zanfir/security/ZFSecurity", "decryptAES256",
//                                                     "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
//                                                     text, key);
//
// A call that finds its method allocates nothing of its own (a polled query costs no heap).
// Main thread only; methods are registered at start-up.

#include <cassert>
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A value crossing the bridge: nothing (void, or a null text), bool, int, float or text.
using JavaValue = std::variant<std::monostate, bool, int, float, std::string>;
using JavaArgs = std::vector<JavaValue>;

class JavaCalls {
public:
    // A stand-in receives the arguments already checked against its signature, so
    // std::get<std::string>(args[0]) is safe for a "(Ljava/lang/String;...)" method.
    using Method = std::function<JavaValue(const JavaArgs& args)>;

    // Adds or replaces a method. False (logged) when the signature uses a type the bridge does
    // not carry or the function is empty.
    [[nodiscard]] static bool registerStatic(const std::string& classPath, const std::string& method,
                                             const std::string& signature, Method function);
    static void unregisterStatic(const std::string& classPath, const std::string& method,
                                 const std::string& signature);
    static bool hasStatic(const std::string& classPath, const std::string& method,
                          const std::string& signature);
    // Forgets every registered method.
    static void clear();

    // The untyped call; the result is the method's, or the signature's empty value on failure.
    static JavaValue callStatic(std::string_view classPath, std::string_view method,
                                std::string_view signature, const JavaArgs& args);

    // Typed calls. Arguments convert as: bool -> Z, other integers -> I, floating point -> F,
    // anything string-like -> text (a null char pointer gives ""). The helper's result type must
    // be the signature's (callStaticVoid may drop any result).
    template <typename... Args>
    static void callStaticVoid(std::string_view classPath, std::string_view method,
                               std::string_view signature, Args&&... args) {
        (void)call(classPath, method, signature, Result::Any, pack(std::forward<Args>(args)...));
    }
    template <typename... Args>
    static bool callStaticBool(std::string_view classPath, std::string_view method,
                               std::string_view signature, Args&&... args) {
        return take<bool>(
            call(classPath, method, signature, Result::Bool, pack(std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static int callStaticInt(std::string_view classPath, std::string_view method,
                             std::string_view signature, Args&&... args) {
        return take<int>(call(classPath, method, signature, Result::Int, pack(std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static float callStaticFloat(std::string_view classPath, std::string_view method,
                                 std::string_view signature, Args&&... args) {
        return take<float>(
            call(classPath, method, signature, Result::Float, pack(std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static std::string callStaticString(std::string_view classPath, std::string_view method,
                                        std::string_view signature, Args&&... args) {
        return take<std::string>(
            call(classPath, method, signature, Result::String, pack(std::forward<Args>(args)...)));
    }

    // The bridge value of one C++ argument (rules above).
    template <typename T> static JavaValue toJavaValue(T&& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, JavaValue>) {
            return std::forward<T>(value);
        } else if constexpr (std::is_same_v<D, bool>) {
            return JavaValue(std::in_place_type<bool>, value);
        } else if constexpr (std::is_integral_v<D>) {
            assert(static_cast<long long>(value) >= INT_MIN && static_cast<long long>(value) <= INT_MAX &&
                   "Java int argument out of range");
            return JavaValue(std::in_place_type<int>, static_cast<int>(value));
        } else if constexpr (std::is_floating_point_v<D>) {
            return JavaValue(std::in_place_type<float>, static_cast<float>(value));
        } else if constexpr (std::is_array_v<std::remove_reference_t<T>>) {
            return JavaValue(std::in_place_type<std::string>, static_cast<const char*>(value));
        } else if constexpr (std::is_pointer_v<D> && std::is_convertible_v<D, const char*>) {
            return JavaValue(std::in_place_type<std::string>, value ? value : "");
        } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
            return JavaValue(std::in_place_type<std::string>, std::string_view(value));
        } else {
            static_assert(sizeof(D) == 0, "the Java bridge carries bool, int, float and text arguments only");
        }
    }

private:
    // What a typed helper expects back; the variant index of its JavaValue alternative.
    enum class Result { Any = -1, Bool = 1, Int = 2, Float = 3, String = 4 };

    template <typename... Args> static JavaArgs pack(Args&&... args) {
        JavaArgs packed;
        packed.reserve(sizeof...(Args));
        (packed.push_back(toJavaValue(std::forward<Args>(args))), ...);
        return packed;
    }
    template <typename T> static T take(JavaValue value) {
        T* held = std::get_if<T>(&value);
        return held ? std::move(*held) : T();
    }
    static JavaValue call(std::string_view classPath, std::string_view method, std::string_view signature,
                          Result expected, const JavaArgs& args);
};

} // namespace engine
