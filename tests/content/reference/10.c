/* Reference solution of task 10, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    int a[50][50], m, n;
    FILE *f = fopen("matrica.txt", "r");
    if (f == NULL) {
        printf("Файлът matrica.txt липсва.\n");
        return 1;
    }
    /* The count is tested first, so m and n are compared only once both were read. The limit of 50
       keeps the indexes inside a. */
    if (fscanf(f, "%d %d", &m, &n) != 2 || m < 1 || m > 50 || n < 1 || n > 50) {
        fclose(f);
        return 1;
    }
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n; j++)
            if (fscanf(f, "%d", &a[i][j]) != 1) {
                fclose(f);
                return 1;
            }
    fclose(f);
    FILE *r = fopen("rezultat.txt", "w");
    if (r == NULL) return 1;
    for (int j = 0; j < n; j++) {
        int s = 0;
        for (int i = 0; i < m; i++) s += a[i][j];
        fprintf(r, "%s%d", j > 0 ? " " : "", s);
    }
    fputc('\n', r);
    int naiRed = 0;
    long naiSbor = 0;
    for (int i = 0; i < m; i++) {
        long s = 0;
        for (int j = 0; j < n; j++) s += a[i][j];
        /* Row 0 is taken whatever its sum, so negative sums work too; on a tie the upper row
           stays. */
        if (i == 0 || s > naiSbor) { naiSbor = s; naiRed = i; }
    }
    fprintf(r, "%d\n", naiRed + 1);
    int sedlovi = 0;
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n; j++) {
            /* An element counts if nothing in its row is smaller and nothing in its column is
               larger. In the rows 3 5 and 1 2 only the 3 qualifies; four equal numbers would all
               count. */
            int da = 1;
            for (int k = 0; k < n; k++) if (a[i][k] < a[i][j]) da = 0;
            for (int k = 0; k < m; k++) if (a[k][j] > a[i][j]) da = 0;
            sedlovi += da;
        }
    fprintf(r, "%d\n", sedlovi);
    return fclose(r) == 0 ? 0 : 1;
}
