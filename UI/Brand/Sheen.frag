#version 440
// A band of light across the bars: white at 75 % in its middle, fading to nothing at
// its edges, turned 22 degrees clockwise. Its colour goes out with zero alpha, so the
// premultiplied blend adds it to what lies below.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float band;   // the band's centre, in the mark's 552-unit space
};
layout(binding = 1) uniform sampler2D mask;

void main()
{
    const float turn = radians(22.0);
    vec2 d = qt_TexCoord0 * vec2(552.0, 349.0) - vec2(band, 174.5);
    float across = dot(d, vec2(cos(turn), sin(turn)));
    float along = dot(d, vec2(-sin(turn), cos(turn)));
    float light = 0.75 * max(0.0, 1.0 - abs(across) / 55.0) * step(abs(along), 0.8 * 349.0);
    fragColor = vec4(vec3(light * texture(mask, qt_TexCoord0).a), 0.0) * qt_Opacity;
}
