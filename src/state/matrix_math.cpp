// Matrix and vector maths shared by the matrix stacks, the matrix analysis, the transforms and
// lighting. Wide intermediates are double; every stored value is rounded to float.
#include "state/matrix_math.h"

#include <bit>

#include "context/state_matrix.h"
#include "platform/float_bits.h"
#include "platform/win32_runtime.h"

// The entries are zero until __glBuildRsqrtTable has run, so that has to happen before the first
// normalisation. constinit rules out a run-time initialiser that could clear the table after it
// was built.
constinit uint8_t RsqrtTable[512] = {};

namespace {

uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }

float f32(double v) { return static_cast<float>(v); }

double absd(double v) { return v < 0.0 ? -v : v; }

// The refined table estimate of 1/sqrt(x) for a positive float.
double rsqrtRefined(float x)
{
    const uint32_t b = bitsOf(x);
    // Halves and negates the exponent: the result's biased exponent is 190 - E/2, rounded down.
    // For x = 4.0, E is 129 and the masked bits are 0x3E800000, which is 0.25, the lower end of
    // the binade the table's mantissa then fills.
    const uint32_t exponentPart = (0x5F000000u - (((b >> 23) & 0xFFu) << 22)) & 0xFF800000u;
    // The index is the lowest exponent bit followed by the top eight mantissa bits, because odd
    // and even exponents need different mantissas. For x = 4.0 it is 256, whose entry 255 makes
    // the estimate 0.25 * (1 + 255/256) = 0.49805.
    const uint32_t estimateBits = exponentPart | (uint32_t{RsqrtTable[(b >> 15) & 0x1FFu]} << 15);
    const double r = std::bit_cast<float>(estimateBits);
    // One Newton step, r * (3 - r * r * x) / 2, carried out in double. For x = 4.0 it takes
    // 0.49805 to 0.49999, so results are close to the true root but not exact.
    return (3.0 - r * r * static_cast<double>(x)) * r * 0.5;
}

// Squared length, rounded to float: its bit pattern decides the zero and unit cases.
float squaredLength(const float* v)
{
    const double x = v[0], y = v[1], z = v[2];
    return f32(y * y + z * z + x * x);
}

// Zero: the bits read as a signed integer are not above 0. Unit: exactly 1.0.
enum class LengthCase { Zero, Unit, Other };

LengthCase lengthCase(float s)
{
    // Reading the bits as signed catches +0, -0 and negative values in one test. A sum of squares
    // is never negative, but the half-vector length passed in by __glNormalizeWithHalfVector can
    // round to just below 0.
    if (std::bit_cast<int32_t>(s) <= 0)
        return LengthCase::Zero;
    // The sum was rounded to float first, so vectors that are unit to within rounding land here as
    // well. (0.6, 0.8, 0) sums to about 1.00000005, which rounds to 1.0, and is passed on without
    // a table lookup.
    if (isOneBits(s))
        return LengthCase::Unit;
    return LengthCase::Other;
}

void scale3(const float* in, float* out, double k)
{
    // The three components are loaded before the first store, so in and out may be the same
    // vector.
    const float x = in[0], y = in[1], z = in[2];
    out[0] = f32(x * k);
    out[1] = f32(y * k);
    out[2] = f32(z * k);
}

// The three columns of the upper 3x3 are orthogonal and of one length, to within rounding: only
// then is the inverse the transpose over the squared length.
bool columnsOrthogonalEqualLength(const float* m)
{
    auto dot = [m](int a, int b) {
        return double(m[4 * a]) * m[4 * b] + double(m[4 * a + 1]) * m[4 * b + 1] +
               double(m[4 * a + 2]) * m[4 * b + 2];
    };
    const double g00 = dot(0, 0), g11 = dot(1, 1), g22 = dot(2, 2);
    // The tolerance is relative to the squared length of the first column, so the overall scale
    // does not matter. A shear of 0.5 with ones on the diagonal has dot(0, 1) = 0.5 against a
    // tolerance of 1e-5 and is turned down. An all-zero 3x3 passes, and the uniform inverse deals
    // with it.
    const double tol = 1e-5 * g00;
    return absd(dot(0, 1)) <= tol && absd(dot(0, 2)) <= tol && absd(dot(1, 2)) <= tol &&
           absd(g11 - g00) <= tol && absd(g22 - g00) <= tol;
}

void affineTranslation(const float* src, float* dst)
{
    // Needs the inverted 3x3 in dst already, because the new translation is minus that 3x3 times
    // the old one. With a scale of 2 and a translation of 4 along x, dst[0] is 0.5 and dst[12]
    // becomes -2. The old translation is read on each pass, so src and dst have to be different
    // arrays.
    for (int r = 0; r < 3; ++r) {
        dst[12 + r] = f32(-(double(dst[r]) * src[12] + double(dst[4 + r]) * src[13] +
                            double(dst[8 + r]) * src[14]));
    }
    dst[3] = dst[7] = dst[11] = 0.0f;
    dst[15] = 1.0f;
}

// Kept apart so that the compiler cannot fuse the two into one runtime call the system's runtime
// library does not have.
[[gnu::noinline]] double sineOf(double a) { return sin(a); }
[[gnu::noinline]] double cosineOf(double a) { return cos(a); }

}  // namespace

void __glCopyMatrix(const float* src, float* dst)
{
    for (int i = 0; i < 16; ++i)
        dst[i] = src[i];
}

void __glMakeIdentity(float* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void __glMultMatrix(const float* a, const float* b, float* dst)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // a[4i] to a[4i + 3] is column i of a, while b[j], b[4 + j], b[8 + j] and b[12 + j] is
            // row j of b, so this is row j, column i of b x a. Both inputs are still being read
            // while dst fills up.
            dst[4 * i + j] =
                f32(double(a[4 * i]) * b[j] + double(a[4 * i + 1]) * b[4 + j] +
                    double(a[4 * i + 2]) * b[8 + j] + double(a[4 * i + 3]) * b[12 + j]);
        }
    }
}

void __glMultMatrixInPlace(const float* a, const float* b, float* dst)
{
    // The private copy is what lets dst be b. It cannot help when dst is a, since the first store
    // into a column would spoil the terms of the elements after it.
    float bb[16];
    __glCopyMatrix(b, bb);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            dst[4 * i + j] =
                f32(double(a[4 * i]) * bb[j] + double(a[4 * i + 1]) * bb[4 + j] +
                    double(a[4 * i + 2]) * bb[8 + j] + double(a[4 * i + 3]) * bb[12 + j]);
        }
    }
}

void __glTranslateMatrix(const MatrixRecord* src, MatrixRecord* dst, float x, float y, float z)
{
    const float* s = src->matrix;
    float* d = dst->matrix;
    const bool affine = src->isAffine != 0;
    float t[4];
    for (int r = 0; r < 3; ++r) {
        // The new last column is src applied to the point (x, y, z, 1), so a scale of 2 moved by 3
        // gives 6. It is collected in t before anything is stored. The analysis data of dst is not
        // updated, here or in the scale and rotate steps; the caller has to analyse the record
        // again.
        t[r] = f32(double(s[r]) * x + double(s[4 + r]) * y + double(s[8 + r]) * z + s[12 + r]);
    }
    // In an affine matrix the other bottom-row elements are 0, so the sum would come down to s[15]
    // anyway.
    t[3] = affine ? s[15] : f32(double(s[3]) * x + double(s[7]) * y + double(s[11]) * z + s[15]);
    if (dst != src) {
        for (int i = 0; i < 12; ++i)
            d[i] = s[i];
    }
    d[12] = t[0];
    d[13] = t[1];
    d[14] = t[2];
    d[15] = t[3];
}

void __glScaleMatrix(const MatrixRecord* src, MatrixRecord* dst, float x, float y, float z)
{
    const float* s = src->matrix;
    float* d = dst->matrix;
    const bool affine = src->isAffine != 0;
    const float k[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        // Scaling on the right multiplies whole columns: x scales column 0, y column 1 and z
        // column 2. The translation column is only carried over.
        for (int r = 0; r < 3; ++r)
            d[4 * c + r] = f32(double(s[4 * c + r]) * k[c]);
        d[4 * c + 3] = affine ? 0.0f : f32(double(s[4 * c + 3]) * k[c]);
    }
    for (int i = 12; i < 16; ++i)
        d[i] = s[i];
}

void __glRotateMatrix(const float* r, const MatrixRecord* src, MatrixRecord* dst)
{
    // Each new column mixes all three old ones, so they are copied out before the first is
    // overwritten in place.
    float s[12];
    for (int i = 0; i < 12; ++i)
        s[i] = src->matrix[i];
    const bool affine = src->isAffine != 0;
    float* d = dst->matrix;
    for (int c = 0; c < 3; ++c) {
        const double r0 = r[4 * c], r1 = r[4 * c + 1], r2 = r[4 * c + 2];
        for (int row = 0; row < 3; ++row)
            d[4 * c + row] = f32(s[row] * r0 + s[4 + row] * r1 + s[8 + row] * r2);
        d[4 * c + 3] = affine ? 0.0f : f32(s[3] * r0 + s[7] * r1 + s[11] * r2);
    }
    // A rotation on the right does not affect the translation, which is already there when working
    // in place.
    if (dst != src) {
        d[12] = src->matrix[12];
        d[13] = src->matrix[13];
        d[14] = src->matrix[14];
    }
}

void __glTransposeMatrix(const float* src, float* dst)
{
    // Each element is written to its mirrored place at once, so a transpose in place would
    // overwrite elements not yet read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dst[4 * c + r] = src[4 * r + c];
}

double __glDeterminant(const float* m)
{
    // These are the six 2x2 minors of elements 8 to 15. The return expression expands along
    // elements 0 to 3 and uses each minor twice, which saves working out four separate 3x3
    // determinants.
    const double p = f32(double(m[15]) * m[10] - double(m[11]) * m[14]);
    const double q = f32(double(m[15]) * m[9] - double(m[11]) * m[13]);
    const double s = f32(double(m[14]) * m[9] - double(m[10]) * m[13]);
    const double t = f32(double(m[15]) * m[8] - double(m[11]) * m[12]);
    const double u = f32(double(m[14]) * m[8] - double(m[10]) * m[12]);
    const double v = f32(double(m[13]) * m[8] - double(m[9]) * m[12]);
    return (m[5] * p - m[6] * q + m[7] * s) * m[0] - (m[4] * p - m[6] * t + m[7] * u) * m[1] +
           (m[4] * q - m[5] * t + m[7] * v) * m[2] - (m[4] * s - m[5] * u + m[6] * v) * m[3];
}

void __glInvertMatrixGeneral(const float* src, float* dst)
{
    // The 16 floats read as a 4x4 array a[i][j] = src[4i + j]; the adjugate of that array, laid
    // out the same way, is the adjugate in GL order too (transposition commutes with it).
    auto a = [src](int i, int j) { return double(src[4 * i + j]); };
    auto minor = [&a](int r0, int r1, int c0, int c1) {
        return double(f32(a(r0, c0) * a(r1, c1) - a(r1, c0) * a(r0, c1)));
    };
    // The s values are the 2x2 minors of the first two rows and the c values those of the last
    // two. An element of the adjugate is three of them weighted by three source elements, so the
    // twelve are worked out once and shared.
    const double s0 = minor(0, 1, 0, 1), s1 = minor(0, 1, 0, 2), s2 = minor(0, 1, 0, 3);
    const double s3 = minor(0, 1, 1, 2), s4 = minor(0, 1, 1, 3), s5 = minor(0, 1, 2, 3);
    const double c0 = minor(2, 3, 0, 1), c1 = minor(2, 3, 0, 2), c2 = minor(2, 3, 0, 3);
    const double c3 = minor(2, 3, 1, 2), c4 = minor(2, 3, 1, 3), c5 = minor(2, 3, 2, 3);
    const double adj[16] = {
        a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3,  -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
        a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3,  -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3,
        -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
        -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1,
        a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0,  -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
        a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0,  -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0,
        -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
        -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0,
    };
    // Nothing is stored until the whole adjugate is known, so here dst may be src.
    for (int i = 0; i < 16; ++i)
        dst[i] = f32(adj[i]);
}

void __glInvertMatrixUniformAffine(const float* src, float* dst)
{
    // This is the squared length of the first column, which stands for all three because the
    // caller has checked that they match. A zero length has no inverse and gives the identity
    // instead of a division by zero.
    const float s =
        f32(double(src[0]) * src[0] + double(src[1]) * src[1] + double(src[2]) * src[2]);
    if (s == 0.0f) {
        __glMakeIdentity(dst);
        return;
    }
    const bool unit = isOneBits(s);
    const double k = 1.0 / static_cast<double>(s);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            const float t = src[4 * r + c];
            // The inverse of a rotation times a scale k is its transpose divided by k squared. For
            // a scale of 2, s is 4 and a diagonal 2 becomes 0.5. A pure rotation takes its
            // elements over unrounded.
            dst[4 * c + r] = unit ? t : f32(t * k);
        }
    }
    affineTranslation(src, dst);
}

void __glInvertMatrixAffine(const float* src, float* dst)
{
    const float* m = src;
    const double m10m5 = f32(double(m[10]) * m[5]);
    // These are the six signed products of the 3x3 determinant. They are kept apart so that the
    // sum can be judged against the size of its parts.
    const double terms[6] = {
        m[0] * m10m5,
        double(f32(double(m[8]) * m[1])) * m[6],
        double(f32(double(m[2]) * m[9])) * m[4],
        -double(f32(double(m[2]) * m[8])) * m[5],
        -double(f32(double(m[1]) * m[10])) * m[4],
        -m[0] * double(f32(double(m[9]) * m[6])),
    };
    double pos = 0.0, neg = 0.0;
    for (double t : terms) {
        if (t >= 0.0)
            pos += t;
        else
            neg += t;
    }
    const double det = f32(pos + neg);
    // pos - neg is the sum of the magnitudes, so the ratio shows how far the terms cancelled,
    // whatever the scale. Scales of 1e-6, 1e-6 and 2e-6 have a tiny determinant but a ratio of 1,
    // and are inverted. Columns (1, 2, 0), (2, 4, 0) and (0, 0, 1) give 4 - 4 = 0 and the
    // identity. Testing det == 0.0 first avoids 0/0 when all terms are zero.
    if (det == 0.0 || absd(det / (pos - neg)) < 1e-15) {
        __glMakeIdentity(dst);
        return;
    }
    const double k = 1.0 / det;
    auto d = [m](int a, int b, int c, int e) { return double(m[a]) * m[b] - double(m[c]) * m[e]; };
    // Each element is the cofactor of its mirrored position over the determinant. The lambda goes
    // on reading the source while dst fills, so the two have to be different arrays.
    dst[0] = f32((m10m5 - double(m[6]) * m[9]) * k);
    dst[4] = f32(-d(4, 10, 6, 8) * k);
    dst[8] = f32(d(4, 9, 5, 8) * k);
    dst[1] = f32(-d(1, 10, 2, 9) * k);
    dst[5] = f32(d(0, 10, 2, 8) * k);
    dst[9] = f32(-d(0, 9, 1, 8) * k);
    dst[2] = f32(d(1, 6, 2, 5) * k);
    dst[6] = f32(-d(0, 6, 2, 4) * k);
    dst[10] = f32(d(0, 5, 1, 4) * k);
    affineTranslation(src, dst);
}

void __glInvertMatrix(const float* src, float* dst)
{
    const float* m = src;
    if (isZeroBits(m[3]) && isZeroBits(m[7]) && isZeroBits(m[11]) && isOneBits(m[15])) {
        // Equal diagonal elements alone do not make a rotation times a uniform scale: a shear or
        // an unevenly scaled axis swap has them too, and its inverse is not the scaled transpose.
        if (bitsOf(m[0]) == bitsOf(m[5]) && bitsOf(m[5]) == bitsOf(m[10]) &&
            columnsOrthogonalEqualLength(m)) {
            __glInvertMatrixUniformAffine(src, dst);
        } else {
            __glInvertMatrixAffine(src, dst);
        }
        return;
    }
    __glInvertMatrixGeneral(src, dst);
    // The determinant is taken from src after dst has been written, so the general case cannot
    // work in place even though the adjugate on its own can.
    const double det = __glDeterminant(src);
    // With a determinant closer to zero than this, dst keeps the undivided adjugate, whereas the
    // affine inverse falls back to the identity.
    if (absd(det) >= 1e-8) {
        const double k = 1.0 / det;
        for (int i = 0; i < 16; ++i)
            dst[i] = f32(dst[i] * k);
    }
}

void __glMakeRotationMatrix(GLContextRecord*, float* dst, float angle, float x, float y, float z)
{
    const float axis[3] = {x, y, z};
    float n[3];
    // The formulas below hold for a unit axis only, and callers pass whatever length the
    // application gave.
    __glNormalize(axis, n);
    const double a = static_cast<double>(angle) * static_cast<double>(0.017453292f);
    const double s = static_cast<float>(sineOf(a));
    const double c = static_cast<float>(cosineOf(a));
    const double t = 1.0 - c;
    const double nx = n[0], ny = n[1], nz = n[2];
    const double xyt = static_cast<float>(nx * ny * t);
    const double xzt = static_cast<float>(nx * nz * t);
    const double yzt = static_cast<float>(ny * nz * t);
    __glMakeIdentity(dst);
    // Axis-angle form: what lies along the axis is kept, and the rest turns by the angle. For 90
    // degrees about z, s is 1 and c about 0, so dst[1] is 1, dst[4] is -1 and dst[10] is 1, which
    // takes the x axis to the y axis.
    dst[0] = static_cast<float>((1.0 - nx * nx) * c + nx * nx);
    dst[5] = static_cast<float>((1.0 - ny * ny) * c + ny * ny);
    dst[10] = static_cast<float>((1.0 - nz * nz) * c + nz * nz);
    dst[1] = static_cast<float>(xyt + nz * s);
    dst[4] = static_cast<float>(xyt - nz * s);
    dst[2] = static_cast<float>(xzt - ny * s);
    dst[8] = static_cast<float>(xzt + ny * s);
    dst[6] = static_cast<float>(yzt + nx * s);
    dst[9] = static_cast<float>(yzt - nx * s);
}

void __glMakeScaleMatrix(float* dst, float x, float y, float z)
{
    __glMakeIdentity(dst);
    dst[0] = x;
    dst[5] = y;
    dst[10] = z;
}

void __glMakeTranslationMatrix(float* dst, float x, float y, float z)
{
    __glMakeIdentity(dst);
    dst[12] = x;
    dst[13] = y;
    dst[14] = z;
}

void __glBuildRsqrtTable()
{
    for (uint32_t i = 0; i < 512; ++i) {
        // The entries sample the floats from 0.5 up to just below 2: the first 256 lie in [0.5, 1)
        // and the rest in [1, 2). That gives one run of mantissas for each parity of the exponent,
        // as the lookup expects.
        const float x = std::bit_cast<float>((i | 0x7E00u) << 15);
        const float y = f32(1.0 / sqrt(static_cast<double>(x)));
        // Keeps the top eight mantissa bits of the root. For i = 0, x is 0.5, its root 1.41421 has
        // the bits 0x3FB504F3, and the entry is 0x6A.
        RsqrtTable[i] = static_cast<uint8_t>(((bitsOf(y) + 0x2000u) >> 15) & 0xFFu);
    }
    // x = 1.0: its reciprocal root is exactly 1.0, whose mantissa byte would read as 0.
    RsqrtTable[256] = 255;
}

float __glFastRsqrt(float x) { return f32(rsqrtRefined(x)); }

void __glNormalize(const float* in, float* out)
{
    const float s = squaredLength(in);
    switch (lengthCase(s)) {
    case LengthCase::Zero:
        out[0] = out[1] = out[2] = 0.0f;
        return;
    case LengthCase::Unit:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return;
    case LengthCase::Other:
        scale3(in, out, rsqrtRefined(s));
        return;
    }
}

float __glNormalizeReturnScale(const float* in, float* out)
{
    const float s = squaredLength(in);
    switch (lengthCase(s)) {
    case LengthCase::Zero:
        out[0] = out[1] = out[2] = 0.0f;
        return 0.0f;
    case LengthCase::Unit:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return 1.0f;
    case LengthCase::Other:
        break;
    }
    const double k = rsqrtRefined(s);
    scale3(in, out, k);
    // The components were scaled with the double factor, so multiplying by the returned float can
    // differ from out in the last bit.
    return f32(k);
}

void __glNormalizeAbs(const float* in, float* out)
{
    const float s = squaredLength(in);
    if (lengthCase(s) == LengthCase::Zero) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    // This writes through the const pointer, so the vector behind it must not be a const object.
    // The zero case has already returned and leaves the input as it was.
    float* v = const_cast<float*>(in);
    for (int i = 0; i < 3; ++i) {
        // Testing the sign bit instead of comparing with 0 also turns -0.0 into +0.0. Flipping
        // signs does not change the squared length, so s is still right below.
        if (bitsOf(v[i]) & floatSignBit)
            v[i] = -v[i];
    }
    if (lengthCase(s) == LengthCase::Unit) {
        out[0] = v[0];
        out[1] = v[1];
        out[2] = v[2];
        return;
    }
    scale3(v, out, rsqrtRefined(s));
}

void __glNormalizeWithHalfVector(const float* in, float* out, float* half)
{
    const float s = squaredLength(in);
    switch (lengthCase(s)) {
    case LengthCase::Zero:
        out[0] = out[1] = out[2] = 0.0f;
        // A zero input has no direction, so the half vector falls back to the viewing axis (0, 0,
        // 1).
        half[0] = half[1] = 0.0f;
        half[2] = 1.0f;
        return;
    case LengthCase::Unit:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        break;
    case LengthCase::Other:
        scale3(in, out, rsqrtRefined(s));
        break;
    }
    const float h[3] = {out[0], out[1], f32(double(out[2]) + 1.0)};
    // Since out has unit length, |out + (0, 0, 1)|^2 comes down to 2 * (z + 1), with no need to
    // sum three squares. For out = (1, 0, 0) it is 2, and half is about (0.707, 0, 0.707). For out
    // = (0, 0, -1) the two vectors cancel, and half becomes zero.
    const float hs = f32(2.0 * (double(out[2]) + 1.0));
    if (lengthCase(hs) == LengthCase::Zero) {
        half[0] = half[1] = half[2] = 0.0f;
    } else if (isOneBits(hs)) {
        half[0] = h[0];
        half[1] = h[1];
        half[2] = h[2];
    } else {
        scale3(h, half, rsqrtRefined(hs));
    }
}
