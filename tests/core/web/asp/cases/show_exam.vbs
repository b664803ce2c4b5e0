' GET: the exam with every question, a name field and a submit button.
Sub CaseRequest()
    HostGet ""
End Sub

Sub CaseChecks()
    Dim i, letter
    HostCheck "code page set to UTF-8", Response.CodePage = 65001
    HostCheck "charset utf-8", Response.Charset = "utf-8"
    HostCheck "encoding set before any output", Response.EncodingSetFirst
    HostCheck "title", HostShows("<h1>Science Quiz</h1>")
    HostCheck "title in the head", HostShows("<title>Science Quiz</title>")
    HostCheck "instructions", HostShows("<p>Answer every question.</p>")
    HostCheck "body tag", HostShows("<body bgcolor=""white"">")
    For i = 0 To rnumber - 1
        HostCheck "question " & (i + 1), HostShows("<b>" & (i + 1) & ".</b> " & question(i) & "</p>")
    Next
    HostCheck "TF quoted text", HostShows("The sky is ""blue"".")
    HostCheck "TF True", HostShows("<input type=""radio"" name=""q0"" value=""A""> A. True")
    HostCheck "TF False", HostShows("<input type=""radio"" name=""q0"" value=""B""> B. False")
    HostCheck "TF has no C", Not HostShows("name=""q0"" value=""C""")
    For i = 1 To 4
        letter = Mid("ABCD", i, 1)
        HostCheck "MC " & letter, HostShows("<input type=""radio"" name=""q1"" value=""" & letter & """> " & letter & ". ")
    Next
    HostCheck "MC blank E left out", Not HostShows("name=""q1"" value=""E""")
    For i = 1 To 5
        letter = Mid("ABCDE", i, 1)
        HostCheck "MA " & letter, HostShows("<input type=""checkbox"" name=""q2_" & letter & """ value=""" & letter & """> " & letter & ". ")
    Next
    HostCheck "six radio buttons", HostTimesShown("type=""radio""") = 6
    HostCheck "five check boxes", HostTimesShown("type=""checkbox""") = 5
    HostCheck "form posts back to the page", HostShows("<form method=""post"" action=""exam.asp"">")
    HostCheck "name field", HostShows("<input type=""text"" name=""exam_name""")
    HostCheck "exam id carried", HostShows("name=""exam_id"" value=""" & Server.HTMLEncode(id) & """")
    HostCheck "submit button", HostShows("<input type=""submit"" value=""Submit Examination"">")
    HostCheck "link to the scores", HostShows("<a href=""exam.asp?view=scores"">")
    HostCheck "nothing written", HostWrites = 0
    HostCheck "no mail", HostMailAttempts = 0
    HostCheck "page closed", HostShows("</body>" & vbCrLf & "</html>")
End Sub
