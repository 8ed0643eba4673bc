/* Word counter: counts the words of a sample text (or, given "-", of standard input) in the
 * ordered map, one lookup and one put per word, and prints them in alphabetical order.
 *
 *     example_word_count - < some.txt
 *
 * hash_map_get answers "absent" with 0 and writes nothing, and the quiet-misses switch keeps the
 * put of each new word from leaving a report behind, so the program can still test
 * vardelo_errno after every call. */
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vardelo/vardelo.h>

static void print_count(void *word, void *count, void *context) {
    (void)context;
    printf("%6ld  %s\n", (long)(intptr_t)count, (const char *)word);
}

static void release_word(void *word, void *context) {
    (void)context;
    free(word);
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
    hash_map_t counts = hash_map_new();
    char word[64];
    if (in == NULL || counts == NULL) return 1;
    vardelo_set_quiet_misses(1);
    while (next_word(in, word, sizeof word)) {
        void *count = NULL;
        vardelo_errno = NOT_EXCEPTION;
        if (hash_map_get(counts, word, vardelo_compare_strings, NULL, &count) == 1) {
            /* The stored key stays; only the count changes. */
            hash_map_put(counts, word, (void *)((intptr_t)count + 1), vardelo_compare_strings,
                         NULL);
        } else {
            char *copy = malloc(strlen(word) + 1);
            if (copy == NULL) break;
            strcpy(copy, word);
            hash_map_put(counts, copy, (void *)(intptr_t)1, vardelo_compare_strings, NULL);
        }
        if (vardelo_errno != NOT_EXCEPTION) {
            fprintf(stderr, "word counter: the map refused a word (code %d)\n", (int)vardelo_errno);
            break;
        }
    }
    printf("%d distinct words\n", (int)hash_map_get_size(counts));
    hash_map_iterate(counts, print_count, NULL);
    hash_map_iterate_keys(counts, release_word, NULL);
    hash_map_delete(counts);
    if (in != stdin) fclose(in);
    return 0;
}
