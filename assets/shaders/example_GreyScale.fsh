// Draws the texture in grey: the luma of the texel, tinted by the vertex colour.
// draw-effect: greyscale
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_uv;
uniform sampler2D u_texture;

void main() {
    vec4 texel = texture2D(u_texture, v_uv);
    float luma = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_color * vec4(luma, luma, luma, texel.a);
}
