#pragma once

// First-order all-pass y[n] = c·x[n] − x[n−1] + c·y[n−1], one or two channels. Plain data: the
// rotary module keeps eight of them and sweeps their coefficients per sample.
struct AllpassStage
{
    double previousInputLeft_ = 0.0;
    double previousInputRight_ = 0.0;
    double previousOutputLeft_ = 0.0;
    double previousOutputRight_ = 0.0;

    void clear() noexcept { *this = AllpassStage{}; }
    void flush() noexcept { clear(); }

    void processMono(double& sample, float coefficient) noexcept
    {
        step(sample, static_cast<double>(coefficient), previousInputLeft_, previousOutputLeft_);
    }

    void processStereo(double& left, double& right, float coefficientLeft, float coefficientRight) noexcept
    {
        step(left, static_cast<double>(coefficientLeft), previousInputLeft_, previousOutputLeft_);
        step(right, static_cast<double>(coefficientRight), previousInputRight_, previousOutputRight_);
    }

private:
    static void step(double& sample, double c, double& previousInput, double& previousOutput) noexcept
    {
        const double x = sample;
        const double y = (c * x - previousInput) + c * previousOutput;
        previousOutput = y;
        previousInput = x;
        sample = y;
    }
};
