#version 440
// One direction of a separable Gaussian blur: 33 taps spread over three sigmas
// along `delta` (one pixel in texture coordinates), premultiplied colour in and out.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 delta;
    float sigma;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    const int reach = 16;
    float spacing = 3.0 * sigma / float(reach);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int k = -reach; k <= reach; ++k) {
        float x = float(k) * spacing;
        float w = exp(-(x * x) / (2.0 * sigma * sigma));
        sum += texture(source, qt_TexCoord0 + delta * x) * w;
        total += w;
    }
    fragColor = sum * (qt_Opacity / total);
}
