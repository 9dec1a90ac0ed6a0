/* Reference solution of task 12, for the checks of its cases; never shown to students. */
#include <stdio.h>

/* Finds the path with the largest sum from the top of a number triangle to its base. It works
   upwards from the last row, so that s[i][j] holds the best sum from that cell to the base, then
   walks down through s to print the path. */
int t[100][100], s[100][100];

int main(void)
{
    FILE *f = fopen("triagalnik.txt", "r");
    if (f == NULL) {
        perror("triagalnik.txt");
        return 1;
    }
    int n;
    if (fscanf(f, "%d", &n) != 1 || n < 1 || n > 100) {
        fclose(f);
        return 1;
    }
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= i; j++)
            if (fscanf(f, "%d", &t[i][j]) != 1) {
                fclose(f);
                return 1;
            }
    fclose(f);
    for (int j = 0; j < n; j++) s[n - 1][j] = t[n - 1][j];
    /* For the rows 1 / 2 3 / 4 5 1 the sums are 4 5 1, then 7 8, then 9, and the path is 1 3 5. */
    for (int i = n - 2; i >= 0; i--)
        for (int j = 0; j <= i; j++)
            s[i][j] = t[i][j] + (s[i + 1][j] >= s[i + 1][j + 1] ? s[i + 1][j] : s[i + 1][j + 1]);
    FILE *g = fopen("put.txt", "w");
    if (g == NULL) return 1;
    fprintf(g, "%d\n", s[0][0]);
    for (int i = 0, j = 0; i < n; i++) {
        fprintf(g, "%s%d", i > 0 ? " " : "", t[i][j]);
        if (i + 1 < n && s[i + 1][j + 1] > s[i + 1][j]) j++;
    }
    fputc('\n', g);
    return fclose(g) == 0 ? 0 : 1;
}
