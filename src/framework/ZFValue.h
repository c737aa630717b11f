#pragma once
// A small dynamic value for data that leaves the game as JSON (analytics parameters, records):
// nothing, an integer, an unsigned integer, a float, a double, a bool, a text, a list of values
// or a map from text to values. Maps iterate in key order, so their JSON text is the same on
// every run.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zanfir {

class ZFValue;
using ZFValueVector = std::vector<ZFValue>;
using ZFValueMap = std::map<std::string, ZFValue>;

class ZFValue {
public:
    enum class Type { Null, Integer, Unsigned, Float, Double, Bool, String, Vector, Map };

    ZFValue() = default;
    ZFValue(int v) : m_data(static_cast<std::int64_t>(v)) {}
    ZFValue(long v) : m_data(static_cast<std::int64_t>(v)) {}
    ZFValue(long long v) : m_data(static_cast<std::int64_t>(v)) {}
    ZFValue(unsigned v) : m_data(static_cast<std::uint64_t>(v)) {}
    ZFValue(unsigned long v) : m_data(static_cast<std::uint64_t>(v)) {}
    ZFValue(unsigned long long v) : m_data(static_cast<std::uint64_t>(v)) {}
    ZFValue(float v) : m_data(v) {}
    ZFValue(double v) : m_data(v) {}
    ZFValue(bool v) : m_data(v) {}
    ZFValue(const char* v) : m_data(std::string(v ? v : "")) {}
    ZFValue(std::string v) : m_data(std::move(v)) {}
    ZFValue(ZFValueVector v) : m_data(std::move(v)) {}
    ZFValue(ZFValueMap v) : m_data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Each getter gives its own kind's value; another kind gives the empty value of the type
    // asked for (0, false, "", empty list or map).
    std::int64_t asInteger() const;
    std::uint64_t asUnsigned() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    const std::string& asString() const;
    const ZFValueVector& asVector() const;
    const ZFValueMap& asMap() const;

    bool operator==(const ZFValue& other) const { return m_data == other.m_data; }

private:
    // The order of the alternatives is the order of Type.
    std::variant<std::monostate, std::int64_t, std::uint64_t, float, double, bool, std::string, ZFValueVector,
                 ZFValueMap>
        m_data;
};

} // namespace zanfir
