#version 440
// The source with its alpha ramped from full at `fadeFrom` (a share of the height)
// down to nothing at the bottom edge.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float fadeFrom;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float keep = 1.0 - clamp((qt_TexCoord0.y - fadeFrom) / max(1.0 - fadeFrom, 1e-4), 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * (keep * qt_Opacity);
}
