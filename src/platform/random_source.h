#pragma once

#include <cstdint>
#include <random>

namespace examora
{

// The program-wide source of uniform random values r with 0 <= r < 1.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// A generator seeded once when the program starts, so that two starts draw different exams.
class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override
    {
        // 53 random bits scaled into [0, 1): never 1 itself.
        return double(engine_() >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::mt19937_64 engine_;
};

} // namespace examora
