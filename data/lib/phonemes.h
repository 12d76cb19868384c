#pragma once
// The sound of a word agrees with the phonetic its record shows. The British
// voice reads many spellings otherwise than a learner's dictionary (plastic
// with the long a, close as the adjective, button with a full vowel), so a
// word whose reading differs is spoken from its phonetic: the records'
// notation rewritten as espeak-ng's phoneme mnemonics, which the synthesiser
// reads within [[ ]]. What was spoken is transcribed back (the synthesiser's
// own phoneme trace) and compared with the phonetic shown.
#include <QString>
#include <QStringView>

namespace databuild {

// A pronunciation in the records' notation (IPA as the code table gives it
// back: i, u, ɔ, ə, e, æ, ɑː, ɛə, əu, ai, ...) as the mnemonics of espeak-ng's
// English phonemes: "ˈhæbit" -> "h'abIt". Each stress mark stands before its
// vowel, a word without one is stressed on its first vowel, a final l, n or m
// after a consonant is syllabic ("ˈbʌtn" -> "b'Vtn-"), a final unstressed i is
// the happy vowel, two vowels in a row have a short pause between them (the
// voice would link them with an r); a blank or '-' parts words.
QString espeakPhonemes(QStringView shownIpa);

// The synthesiser's IPA (what it read or spoke) in the records' notation, as
// a record would show it: dictionaryIpa, then recordIpa, without the marks
// the code table has no code for (syllabic consonants, aspiration).
QString spokenInRecordNotation(QStringView synthesiserIpa);

// Whether two pronunciations in the records' notation have the same sounds
// and, where both mark it, the primary stress on the same syllable; n and ŋ
// before k or g count as one (the voice says conclude kəŋˈkluːd).
bool sameSounds(QStringView a, QStringView b);

// Whether the consonants of a pronunciation (records' notation) can be
// spelled, in their order, by the word's letters: habitual has no h for the
// source's həˈhitʃuəl, but a b for the voice's həˈbitʃuːəl.
bool spelledBy(QStringView ipa, QStringView word);

}  // namespace databuild
