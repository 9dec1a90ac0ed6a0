/* Reference solution of task 11, for the checks of its cases; never shown to students. */
#include <ctype.h>
#include <stdio.h>

/* Counts the Latin letters of razkaz.txt without regard to case and writes them to chestoti.txt
   from the most to the least frequent, each with its count and its share of all counted letters in
   percent. */
int main(void)
{
    FILE *f = fopen("razkaz.txt", "r");
    if (f == NULL) {
        perror("razkaz.txt");
        return 1;
    }
    long broi[26] = {0}, vsichki = 0;
    int c;
    while ((c = fgetc(f)) != EOF)
        if (c < 128 && isalpha(c)) {
            broi[tolower(c) - 'a']++;
            vsichki++;
        }
    fclose(f);
    char bukvi[26];
    for (int i = 0; i < 26; i++) bukvi[i] = (char)('a' + i);
    for (int i = 0; i < 26; i++)
        for (int j = i + 1; j < 26; j++) {
            int a = bukvi[i] - 'a', b = bukvi[j] - 'a';
            /* Equal counts fall back to alphabetical order, so the output is fully determined:
               with a = 2, b = 5, c = 5 the order is b, c, a. */
            if (broi[b] > broi[a] || (broi[b] == broi[a] && b < a)) {
                char t = bukvi[i];
                bukvi[i] = bukvi[j];
                bukvi[j] = t;
            }
        }
    FILE *g = fopen("chestoti.txt", "w");
    if (g == NULL) return 1;
    for (int i = 0; i < 26; i++) {
        long b = broi[bukvi[i] - 'a'];
        /* Skipping zero counts also keeps the division from running when vsichki is 0. */
        if (b > 0) fprintf(g, "%c %ld %.1f\n", bukvi[i], b, 100.0 * b / vsichki);
    }
    return fclose(g) == 0 ? 0 : 1;
}
