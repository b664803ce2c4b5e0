' The fixed exam of the engine tests (tests/web/server_exam_fixture.h):
'   question 1 TF, answer A; question 2 MC with responses A to D, answer C;
'   question 3 MA with responses A to E, answer ABD. Title "Science Quiz", password "secret".
' HostExamId holds the page's id; the test writes it above this file.

' A submission as a browser posts it: the radio buttons' letters and the ticked boxes.
Sub SubmitExam(name, tf, mc, ma)
    Dim k, letter
    HostPost
    HostField "exam_mode", "grade"
    HostField "exam_id", HostExamId
    HostField "exam_name", name
    If tf <> "" Then HostField "q0", tf
    If mc <> "" Then HostField "q1", mc
    For k = 1 To Len(ma)
        letter = Mid(ma, k, 1)
        HostField "q2_" & letter, letter
    Next
End Sub

Sub AskScores(typed)
    HostPost
    HostField "exam_mode", "scores"
    HostField "exam_password", typed
End Sub

' The name with everything that could break a row or a page.
Function HostileName()
    HostileName = "Ann, ""Q"" <script>alert(1)</script>" & vbCrLf & "Lee"
End Function

Function HostileNameShown()
    HostileNameShown = "Ann, &quot;Q&quot; &lt;script&gt;alert(1)&lt;/script&gt;" & vbCrLf & "Lee"
End Function

' A name written to look like the rest of a row and a second row.
Function ForgingName()
    ForgingName = "Eve"",""3"",""3""" & vbCrLf & """x"",""y"
End Function
