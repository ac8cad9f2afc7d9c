/*
 * Checks minisign-format signatures with libsodium. Check reads the configured public key, then
 * the signature file up to a size bound, and compares their key ids. It then hashes the file with
 * BLAKE2b-512 in timed pieces, verifies the Ed25519 signature over that hash, and verifies the
 * global signature over the signature bytes plus the trusted comment. The public entry points wrap
 * Check; the release-aware one also requires the trusted comment to name exactly the offered file
 * and version.
 */
#include "update/SignatureCheck.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include "components/SysUtils.h"

#include <sodium.h>

#include <array>

namespace {

// Check reads one byte past this bound, so a file of 16385 bytes is told apart from one of exactly
// 16384 and fails as BadSignature.
constexpr qint64 kMaxSignatureFile = 16 * 1024;  // a real one is under 400 bytes
// The key id has the same length in the key blob and the signature blob; Check compares the two
// before any hashing.
constexpr size_t kKeyIdBytes = 8;
// The longest stretch of hashing without a call between pieces: the game's
// fastest tick is 5 ms.
constexpr qint64 kPieceMs = 4;

// Filled from the key's decoded base64: two algorithm bytes ('E','d'), then the key id, then the
// Ed25519 public key.
struct PublicKey {
    std::array<unsigned char, kKeyIdBytes> keyId{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct Signature {
    std::array<unsigned char, 2> algorithm{};
    std::array<unsigned char, kKeyIdBytes> keyId{};
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    QByteArray trustedComment;
    std::array<unsigned char, crypto_sign_BYTES> globalSignature{};
};

// Decodes standard base64 into exactly `size` bytes.
bool DecodeBase64(const QByteArray& text, unsigned char* out, size_t size)
{
    size_t decoded = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out, size, text.constData(), size_t(text.size()), nullptr, &decoded, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    // A text that decodes to more than `size` bytes already fails inside sodium_base642bin,
    // because the buffer is too small. Fewer bytes fail the count, and trailing text that was not
    // consumed fails the end check.
    return decoded == size && end == text.constData() + text.size();
}

bool ParsePublicKey(const QString& setting, PublicKey& key)
{
    // The whole .pub file may have been pasted: the key is its last line.
    QList<QByteArray> lines = setting.toUtf8().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    // Trailing blank lines are dropped first, so a pasted file ending in newlines still yields its
    // key line.
    if (lines.isEmpty()) return false;
    std::array<unsigned char, 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES> raw{};
    if (!DecodeBase64(lines.last().trimmed(), raw.data(), raw.size())) return false;
    // Any other tag in a blob of the right length is rejected, which gives BadKey.
    if (raw[0] != 'E' || raw[1] != 'd') return false;
    std::copy_n(raw.begin() + 2, kKeyIdBytes, key.keyId.begin());
    std::copy_n(raw.begin() + 2 + kKeyIdBytes, crypto_sign_PUBLICKEYBYTES, key.key.begin());
    return true;
}

SignatureCheck ParseSignature(const QByteArray& text, Signature& sig)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    // The layout is untrusted comment, signature base64, trusted comment, global signature base64;
    // CR was chopped above, so CR LF files parse too.
    if (lines.size() < 4 || !lines[0].startsWith("untrusted comment: ") || !lines[2].startsWith("trusted comment: "))
        return SignatureCheck::BadSignature;
    for (qsizetype i = 4; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) return SignatureCheck::BadSignature;
    std::array<unsigned char, 2 + kKeyIdBytes + crypto_sign_BYTES> raw{};
    if (!DecodeBase64(lines[1], raw.data(), raw.size())) return SignatureCheck::BadSignature;
    std::copy_n(raw.begin(), 2, sig.algorithm.begin());
    std::copy_n(raw.begin() + 2, kKeyIdBytes, sig.keyId.begin());
    std::copy_n(raw.begin() + 2 + kKeyIdBytes, crypto_sign_BYTES, sig.signature.begin());
    sig.trustedComment = lines[2].mid(int(sizeof("trusted comment: ") - 1));
    if (!DecodeBase64(lines[3], sig.globalSignature.data(), sig.globalSignature.size()))
        return SignatureCheck::BadSignature;
    // Decoding failures have already returned BadSignature. A well-formed blob tagged 'Ed' (the
    // non-prehashed form) gives UnsupportedForm; any other tag gives BadSignature.
    if (sig.algorithm[0] != 'E' || sig.algorithm[1] != 'D') {
        return sig.algorithm[0] == 'E' && sig.algorithm[1] == 'd' ? SignatureCheck::UnsupportedForm
                                                                  : SignatureCheck::BadSignature;
    }
    return SignatureCheck::Valid;
}

// BLAKE2b-512 of the whole file, read in pieces.
bool HashFile(const QString& path, std::array<unsigned char, crypto_generichash_BYTES_MAX>& hash,
              const BetweenPieces& betweenPieces)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    crypto_generichash_state state;
    // The hash is unkeyed, and hash.size() asks for the largest output, 64 bytes, which is the
    // BLAKE2b-512 digest that the prehashed form signs.
    crypto_generichash_init(&state, nullptr, 0, hash.size());
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    QElapsedTimer sincePause;
    sincePause.start();
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0) return false;
        if (n == 0) break;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()), size_t(n));
        // The timer is read once per 64 KiB chunk, so the callback runs at most once per chunk. If
        // chunks take 1 ms each, it runs about every fourth chunk. An exception from it leaves
        // this loop and the whole check.
        if (betweenPieces && sincePause.elapsed() >= kPieceMs) {
            betweenPieces();
            sincePause.restart();
        }
    }
    crypto_generichash_final(&state, hash.data(), hash.size());
    return true;
}

// The key setting's check, and the key itself when it is usable.
SignatureCheck ReadPublicKey(const QString& publicKey, PublicKey& key)
{
    // A setting of only whitespace counts as no key, not as a bad one.
    if (publicKey.trimmed().isEmpty()) return SignatureCheck::NoKey;
    return ParsePublicKey(publicKey, key) ? SignatureCheck::Valid : SignatureCheck::BadKey;
}

SignatureCheck Check(const QString& filePath, const QString& signaturePath, const QString& publicKey,
                     const BetweenPieces& betweenPieces, QByteArray& trustedComment)
{
    // sodium_init also succeeds when libsodium is already initialised, so calling it on every
    // check is harmless.
    if (sodium_init() < 0) return SignatureCheck::Unreadable;
    PublicKey key;
    if (const SignatureCheck usable = ReadPublicKey(publicKey, key); usable != SignatureCheck::Valid) return usable;

    QFile signatureFile(signaturePath);
    if (!signatureFile.open(QIODevice::ReadOnly)) return SignatureCheck::NoSignature;
    const QByteArray text = signatureFile.read(kMaxSignatureFile + 1);
    if (text.size() > kMaxSignatureFile) return SignatureCheck::BadSignature;
    Signature sig;
    if (const SignatureCheck parsed = ParseSignature(text, sig); parsed != SignatureCheck::Valid) return parsed;
    // The key ids are compared before the file is read, so a signature by another key never costs
    // a full hash.
    if (sig.keyId != key.keyId) return SignatureCheck::OtherKey;

    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    if (!HashFile(filePath, hash, betweenPieces)) return SignatureCheck::Unreadable;
    if (crypto_sign_verify_detached(sig.signature.data(), hash.data(), hash.size(), key.key.data()) != 0)
        return SignatureCheck::Mismatch;

    // The global signature covers the raw signature bytes followed by the trusted comment text, in
    // that order.
    QByteArray signedComment(reinterpret_cast<const char*>(sig.signature.data()), int(sig.signature.size()));
    signedComment += sig.trustedComment;
    if (crypto_sign_verify_detached(sig.globalSignature.data(),
                                    reinterpret_cast<const unsigned char*>(signedComment.constData()),
                                    size_t(signedComment.size()), key.key.data()) != 0)
        return SignatureCheck::Mismatch;
    // The trusted comment reaches the caller only once both signatures have held.
    trustedComment = sig.trustedComment;
    return SignatureCheck::Valid;
}

bool IsTokenSeparator(QChar c) { return c == u' ' || c == u'\t'; }

// Exactly a "file:" token naming the file and a "version:" token naming the
// version, in either order, and nothing else.
bool NamesRelease(const QByteArray& comment, const OfferedRelease& release)
{
    QString text = QString::fromUtf8(comment);
    for (QChar& c : text)
        if (IsTokenSeparator(c)) c = u' ';
    // Tabs become spaces and empty parts are skipped, so any run of blanks and tabs counts as one
    // separator.
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    // With release {"game", 7}, "version:7\tfile:game" gives two tokens and passes. "file:game
    // file:game" also has two tokens but fails below, with files == 2.
    if (tokens.size() != 2) return false;
    int files = 0, versions = 0;
    for (const QString& token : tokens) {
        std::int32_t version = 0;
        if (token == QLatin1String("file:") + release.fileName)
            ++files;
        else if (token.startsWith(QLatin1String("version:")) && token.size() > 8 && TryStrToInt(token.mid(8), version) &&
                 version == release.version)
            ++versions;
    }
    // Any token of another kind counts toward neither, so exactly one of each is required.
    return files == 1 && versions == 1;
}

}  // namespace

SignatureCheck CheckSignature(const QString& filePath, const QString& signaturePath, const QString& publicKey,
                              const BetweenPieces& betweenPieces)
{
    // This form needs no release, so the verified comment is thrown away.
    QByteArray comment;
    return Check(filePath, signaturePath, publicKey, betweenPieces, comment);
}

SignatureCheck CheckPublicKey(const QString& publicKey)
{
    PublicKey key;
    return ReadPublicKey(publicKey, key);
}

SignatureCheck CheckSignature(const QString& filePath, const QString& signaturePath, const QString& publicKey,
                              const OfferedRelease& release, const BetweenPieces& betweenPieces)
{
    QByteArray comment;
    const SignatureCheck result = Check(filePath, signaturePath, publicKey, betweenPieces, comment);
    if (result != SignatureCheck::Valid) return result;
    // A name containing a blank or tab could never be one token, so it fails as OtherRelease even
    // when the comment reads right.
    if (!TokenCanName(release.fileName) || !NamesRelease(comment, release)) return SignatureCheck::OtherRelease;
    return SignatureCheck::Valid;
}

bool TokenCanName(const QString& fileName)
{
    for (const QChar c : fileName)
        if (IsTokenSeparator(c)) return false;
    return true;
}

QString SignatureCheckText(SignatureCheck result)
{
    // Valid falls through to the empty string, as does any value outside the enumerators.
    switch (result) {
    case SignatureCheck::Valid: break;
    case SignatureCheck::NoKey:
        return QStringLiteral("Error installing: No update key is set, so the update cannot be verified.");
    case SignatureCheck::BadKey: return QStringLiteral("Error installing: The update key in the settings is not valid.");
    case SignatureCheck::NoSignature: return QStringLiteral("Error installing: The update has no signature.");
    case SignatureCheck::BadSignature: return QStringLiteral("Error installing: The update's signature is damaged.");
    case SignatureCheck::UnsupportedForm:
        return QStringLiteral("Error installing: The update's signature is of a kind not accepted.");
    case SignatureCheck::OtherKey:
        return QStringLiteral("Error installing: The update is not signed with the publisher's key.");
    case SignatureCheck::Mismatch: return QStringLiteral("Error installing: The update does not match its signature.");
    case SignatureCheck::Unreadable: return QStringLiteral("Error installing: The update cannot be read.");
    case SignatureCheck::OtherRelease:
        return QStringLiteral("Error installing: The update's signature is for another file or version.");
    }
    return {};
}
