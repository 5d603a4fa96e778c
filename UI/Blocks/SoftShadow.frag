#version 440
// The coverage of a rounded rectangle convolved with a Gaussian, in closed form
// along x (the error function) and sampled along y, premultiplied in `color`.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec2 size;      // the item, margins included, in pixels
    float margin;   // from the item's edge to the shape's
    float corner;
    float sigma;
};

vec2 erfApprox(vec2 x)
{
    vec2 s = sign(x);
    vec2 a = abs(x);
    vec2 t = 1.0 + (0.278393 + (0.230389 + 0.078108 * (a * a)) * a) * a;
    t *= t;
    return s - s / (t * t);
}

float gauss(float x)
{
    return exp(-(x * x) / (2.0 * sigma * sigma)) / (2.5066283 * sigma);
}

// The shape's row at height y (from its centre), blurred along x, at x.
float row(float x, float y, vec2 half_, float c)
{
    float d = min(half_.y - c - abs(y), 0.0);
    float reach = half_.x - c + sqrt(max(0.0, c * c - d * d));
    vec2 i = 0.5 + 0.5 * erfApprox((x + vec2(-reach, reach)) * (0.70710678 / sigma));
    return i.y - i.x;
}

void main()
{
    vec2 half_ = 0.5 * size - vec2(margin);
    float value = 0.0;
    if (half_.x > 0.0 && half_.y > 0.0) {
        float c = clamp(corner, 0.0, min(half_.x, half_.y));
        vec2 p = qt_TexCoord0 * size - 0.5 * size;
        float lo = clamp(-3.0 * sigma, p.y - half_.y, p.y + half_.y);
        float hi = clamp(3.0 * sigma, p.y - half_.y, p.y + half_.y);
        float step_ = (hi - lo) / 6.0;
        float y = lo + 0.5 * step_;
        for (int k = 0; k < 6; ++k) {
            value += row(p.x, p.y - y, half_, c) * gauss(y) * step_;
            y += step_;
        }
    }
    fragColor = color * (value * qt_Opacity);
}
