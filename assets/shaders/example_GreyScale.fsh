// Draws a sprite's texture in grey: the luminance of each texel, times the vertex colour.
// Inputs: the texture coordinate and vertex colour interpolated from the standard sprite vertex
// stage, and the sprite's texture in unit 0.
// The engine draws the effect named on the next line as a grey copy of the texture.
// draw-effect: greyscale
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey), texel.a) * v_color;
}
