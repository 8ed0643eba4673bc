/* Word counter on the hash table: counts the words of a sample text (or, given "-", of standard
 * input), one lookup and one put per word, then prints them from the most frequent down.
 *
 *     example_word_count_hash - < some.txt
 *
 * The table hashes the strings itself (hash_table_hash_string) and compares them with
 * vardelo_compare_strings; an absent word is a plain 0 from hash_table_get, with no report. A
 * cursor walk gathers the entries for sorting, and a second one releases the copied words. */
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vardelo/vardelo.h>

struct entry {
    const char *word;
    long count;
};

/* Most frequent first; equal counts in alphabetical order. */
static int by_count(const void *x, const void *y) {
    const struct entry *a = x, *b = y;
    if (a->count != b->count) return a->count < b->count ? 1 : -1;
    return strcmp(a->word, b->word);
}

/* Reads the next lower-case word of `in` into `word` (at most size - 1 letters); 0 at the end. */
static int next_word(FILE *in, char *word, size_t size) {
    size_t length = 0;
    int c;
    while ((c = fgetc(in)) != EOF && !isalpha(c)) {
    }
    for (; c != EOF && isalpha(c); c = fgetc(in))
        if (length + 1 < size) word[length++] = (char)tolower(c);
    word[length] = '\0';
    return length > 0;
}

int main(int argc, char **argv) {
    static const char sample[] = "the cat and the dog and the bird saw the cat";
    FILE *in = argc > 1 && strcmp(argv[1], "-") == 0
                   ? stdin
                   : fmemopen((void *)sample, strlen(sample), "r");
    hash_table_t counts = hash_table_new(hash_table_hash_string, vardelo_compare_strings, NULL);
    hash_table_cursor_t cursor;
    struct entry *entries;
    void *word_key, *count;
    char word[64];
    int64_t n = 0, i;
    if (in == NULL || counts == NULL) return 1;
    while (next_word(in, word, sizeof word)) {
        count = NULL;
        if (hash_table_get(counts, word, &count) == 1) {
            /* The stored key stays; only the count changes. */
            hash_table_put(counts, word, (void *)((intptr_t)count + 1));
        } else {
            char *copy = malloc(strlen(word) + 1);
            if (copy == NULL) break;
            strcpy(copy, word);
            if (hash_table_put(counts, copy, (void *)(intptr_t)1) != 1) {
                fprintf(stderr, "word counter: out of memory (code %d)\n", (int)vardelo_errno);
                free(copy);
                break;
            }
        }
    }
    entries = malloc((size_t)hash_table_get_size(counts) * sizeof *entries + 1);
    if (entries == NULL) return 1;
    hash_table_cursor_init(&cursor, counts);
    while (hash_table_cursor_next(&cursor, &word_key, &count) == 1) {
        entries[n].word = word_key;
        entries[n++].count = (long)(intptr_t)count;
    }
    qsort(entries, (size_t)n, sizeof *entries, by_count);
    printf("%ld distinct words\n", (long)n);
    for (i = 0; i < n; ++i) printf("%6ld  %s\n", entries[i].count, entries[i].word);
    /* The table never frees keys: release each copy as the walk removes its entry. */
    hash_table_cursor_init(&cursor, counts);
    while (hash_table_cursor_next(&cursor, &word_key, NULL) == 1) {
        hash_table_cursor_remove(&cursor);
        free(word_key);
    }
    hash_table_delete(counts);
    free(entries);
    if (in != stdin) fclose(in);
    return 0;
}
